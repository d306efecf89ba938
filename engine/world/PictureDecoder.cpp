#include "engine/world/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#ifdef SUSHI_LIBPNG
#include <png.h>
#endif

#include "engine/Sprite.h"

namespace engine {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

#ifdef SUSHI_LIBPNG
// An RGBA32 surface over pixels of its own left unwritten: their pages are first touched as the rows are
// decoded, a few at a time, not all at once by clearing them (a screen-sized picture's 8 MB take several
// milliseconds of one frame). Freed with FreeSurface.
SDL_Surface* UnclearedSurface(int width, int height) {
  if (width <= 0 || height <= 0 || width > SDL_MAX_SINT32 / 4 ||
      std::size_t(height) > SIZE_MAX / (std::size_t(width) * 4))
    return nullptr;
  void* pixels = std::malloc(std::size_t(width) * std::size_t(height) * 4);
  if (!pixels) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    std::free(pixels);
    return nullptr;
  }
  surface->userdata = pixels;  // SDL leaves pixels it was given to their owner
  return surface;
}
#endif

void FreeSurface(SDL_Surface* surface) {
  void* own = surface && (surface->flags & SDL_PREALLOC) && surface->userdata == surface->pixels
                  ? surface->pixels
                  : nullptr;
  SDL_FreeSurface(surface);
  std::free(own);
}

bool RowOpaque(const Uint8* row, int width) {
  for (int x = 0; x < width; ++x)
    if (row[4 * x + 3] != 255) return false;  // RGBA32 keeps alpha in the fourth byte
  return true;
}

#ifdef SUSHI_LIBPNG
void IgnoreWarning(png_structp, png_const_charp) {}
void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Reads the header and asks for 8-bit RGBA rows. libpng leaves by longjmp on an error, so only plain
// values live in this frame and in PngRows.
bool PngHeader(png_structp png, png_infop info, std::FILE* file, int* width, int* height, int* passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (transparentColour) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !transparentColour) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  *passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  return *width > 0 && *height > 0 && png_get_rowbytes(png, info) == std::size_t(*width) * 4;
}

// Reads rows until every pass is done (1) or the deadline has passed (0); -1 on an error.
int PngRows(png_structp png, png_infop info, SDL_Surface* surface, int passes, int* pass, int* row,
            bool* opaque, PictureDecoder::Clock::time_point deadline) {
  if (setjmp(png_jmpbuf(png))) return -1;
  while (*pass < passes) {
    while (*row < surface->h) {
      auto* line = static_cast<Uint8*>(surface->pixels) + std::size_t(*row) * std::size_t(surface->pitch);
      png_read_row(png, line, nullptr);
      // On the last pass each row is final once read.
      if (*pass == passes - 1 && *opaque && !RowOpaque(line, surface->w)) *opaque = false;
      ++*row;
      if ((*row & 7) == 0 && PictureDecoder::Clock::now() >= deadline) return 0;
    }
    *row = 0;
    ++*pass;
  }
  png_read_end(png, info);
  return 1;
}
#endif

}  // namespace

#ifdef SUSHI_LIBPNG
struct PictureDecoder::Png {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int passes = 1, pass = 0, row = 0;
  ~Png() {
    if (png) png_destroy_read_struct(&png, &info, nullptr);
    if (file) std::fclose(file);
  }
};
#else
struct PictureDecoder::Png {};
#endif

std::mutex& PictureDecoder::SurfaceMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<void> PictureDecoder::Own(SDL_Surface* surface) {
  return std::shared_ptr<void>(surface, [](void* s) {
    std::lock_guard lock(SurfaceMutex());
    FreeSurface(static_cast<SDL_Surface*>(s));
  });
}

PictureDecoder::PictureDecoder(std::string path) : path_(std::move(path)) {}

PictureDecoder::~PictureDecoder() {
  png_.reset();
  if (surface_) {
    std::lock_guard lock(SurfaceMutex());
    FreeSurface(surface_);
  }
}

bool PictureDecoder::StepWhole() {
  done_ = true;
  std::lock_guard lock(SurfaceMutex());
  SDL_Surface* decoded = IMG_Load(path_.c_str());
  if (decoded) {
    surface_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
  }
  failed_ = !surface_;
  if (surface_)
    for (int y = 0; y < surface_->h && opaque_; ++y)
      opaque_ = RowOpaque(static_cast<const Uint8*>(surface_->pixels) + std::size_t(y) * surface_->pitch,
                          surface_->w);
  return true;
}

bool PictureDecoder::Step(Clock::time_point deadline) {
  if (done_) return true;
#ifdef SUSHI_LIBPNG
  if (!png_) {
    auto png = std::make_unique<Png>();
    png->file = std::fopen(path_.c_str(), "rb");
    std::array<unsigned char, 8> signature{};
    const bool isPng =
        png->file && std::fread(signature.data(), 1, 8, png->file) == 8 && signature == kPngSignature;
    if (!isPng) return StepWhole();  // another format, or missing (IMG_Load says so the same way)
    png->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    if (png->png) png->info = png_create_info_struct(png->png);
    int width = 0, height = 0;
    if (png->info) png_set_sig_bytes(png->png, 8);
    if (!png->info || !PngHeader(png->png, png->info, png->file, &width, &height, &png->passes)) {
      done_ = failed_ = true;
      return true;
    }
    {
      std::lock_guard lock(SurfaceMutex());
      surface_ = UnclearedSurface(width, height);
    }
    if (!surface_) {
      done_ = failed_ = true;
      return true;
    }
    png_ = std::move(png);
  }
  const int result =
      PngRows(png_->png, png_->info, surface_, png_->passes, &png_->pass, &png_->row, &opaque_, deadline);
  if (result == 0) return false;
  png_.reset();
  done_ = true;
  failed_ = result < 0;
  return true;
#else
  (void)deadline;
  return StepWhole();
#endif
}

void PictureDecoder::FindOpaqueArea(const SDL_Surface* surface, int& x, int& y, int& width, int& height) {
  x = y = width = height = 0;
  const int w = surface->w, h = surface->h, middle = w / 2;
  if (w <= 0 || h <= 0) return;
  // Each row's run of opaque pixels through the middle column (left > right where that one is not).
  std::vector<int> left(std::size_t(h), 1), right(std::size_t(h), 0);
  for (int row = 0; row < h; ++row) {
    const Uint8* p =
        static_cast<const Uint8*>(surface->pixels) + std::size_t(row) * std::size_t(surface->pitch);
    if (p[4 * middle + 3] != 255) continue;
    int l = middle, r = middle;
    while (l > 0 && p[4 * (l - 1) + 3] == 255) --l;
    while (r + 1 < w && p[4 * (r + 1) + 3] == 255) ++r;
    left[std::size_t(row)] = l;
    right[std::size_t(row)] = r;
  }
  long best = 0;
  for (int top = 0; top < h; ++top) {
    int l = 0, r = w - 1;
    for (int bottom = top; bottom < h; ++bottom) {
      l = std::max(l, left[std::size_t(bottom)]);
      r = std::min(r, right[std::size_t(bottom)]);
      if (l > r || long(r - l + 1) * long(h - top) <= best) break;  // no larger one from this top
      const long area = long(r - l + 1) * long(bottom - top + 1);
      if (area > best) {
        best = area;
        x = l;
        y = top;
        width = r - l + 1;
        height = bottom - top + 1;
      }
    }
  }
  // Below this, the extra copies of its edges cost more than the blending they save.
  constexpr long kWorthIt = 4096;
  if (best < kWorthIt || best * 4 < long(w) * long(h)) x = y = width = height = 0;
}

bool PictureDecoder::Finish(Texture& texture) {
  if (!done_ || failed_ || !surface_) return false;
  texture.width = surface_->w;
  texture.height = surface_->h;
  texture.opaque = opaque_;
  texture.opaqueArea = {};
  if (!opaque_)
    FindOpaqueArea(surface_, texture.opaqueArea.x, texture.opaqueArea.y, texture.opaqueArea.width,
                   texture.opaqueArea.height);
  texture.pixels = Own(surface_);
  surface_ = nullptr;
  return true;
}

bool PictureDecoder::ReadSize(const std::string& path, int& width, int& height) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  std::array<unsigned char, 24> head{};
  const bool read = std::fread(head.data(), 1, head.size(), file) == head.size();
  std::fclose(file);
  // The first chunk of a PNG is its header: width and height big-endian after the chunk's type.
  if (read && std::memcmp(head.data(), kPngSignature.data(), 8) == 0 &&
      std::memcmp(&head[12], "IHDR", 4) == 0) {
    auto at = [&](int i) {
      return int((unsigned(head[i]) << 24) | (unsigned(head[i + 1]) << 16) | (unsigned(head[i + 2]) << 8) |
                 unsigned(head[i + 3]));
    };
    width = at(16);
    height = at(20);
    return width > 0 && height > 0;
  }
  Texture probe;
  if (!DecodeNow(path, probe)) return false;
  width = probe.width;
  height = probe.height;
  return true;
}

bool PictureDecoder::DecodeNow(const std::string& path, Texture& texture) {
  PictureDecoder decoder(path);
  while (!decoder.Step(Clock::time_point::max())) {
  }
  return decoder.Finish(texture);
}

}  // namespace engine
