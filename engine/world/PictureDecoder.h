#pragma once
// Decodes one picture file into an RGBA32 surface. PNG files are decoded a few rows at a time (through
// libpng where the build has it), so that the work can be spread over frames; other files, and builds
// without libpng, decode in one step.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>

struct SDL_Surface;

namespace engine {

struct Texture;

class PictureDecoder {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PictureDecoder(std::string path);
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  const std::string& Path() const { return path_; }
  /// Decodes on until finished or past `deadline` (at least a few rows each call); true once finished,
  /// whether or not the file could be read.
  bool Step(Clock::time_point deadline);
  /// Once finished: gives the texture its pixels and opacity; false (texture untouched) when the file
  /// could not be read.
  bool Finish(Texture& texture);

  /// The picture's size from its header (PNG), else by decoding it; false when it cannot be read.
  static bool ReadSize(const std::string& path, int& width, int& height);
  /// Decodes the whole file now into the texture; false when it cannot be read.
  static bool DecodeNow(const std::string& path, Texture& texture);
  /// SDL keeps pixel formats in one process-wide cache behind a lock of its own that the thread checker
  /// does not see: runtimes on other threads make and free their surfaces one at a time under this one.
  static std::mutex& SurfaceMutex();
  /// The surface as texture pixels: freed (under the lock) with the last owner.
  static std::shared_ptr<void> Own(SDL_Surface* surface);
  /// The largest rectangle of fully opaque pixels of an RGBA32 surface among those through its middle
  /// column; empty when it is small (a few thousand pixels, or under a quarter of the picture).
  static void FindOpaqueArea(const SDL_Surface* surface, int& x, int& y, int& width, int& height);

 private:
  struct Png;
  bool StepWhole();

  std::string path_;
  std::unique_ptr<Png> png_;
  SDL_Surface* surface_ = nullptr;  // RGBA32, owned until Finish
  bool opaque_ = true;
  bool done_ = false;
  bool failed_ = false;
};

}  // namespace engine
