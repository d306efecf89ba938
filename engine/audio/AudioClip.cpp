/*
 * Turns a sound file's bytes into the rate, channel count and length that make up a clip, without
 * decoding a sample. AudioClip::Read resolves the path, ReadFile loads the file whole, and the
 * first four bytes choose between ParseWav and ParseOgg. Both parsers check that a read stays
 * inside the buffer before making it, and report a failure as a Parsed with no format and a
 * reason. That reason travels back to Read, which logs it once and returns null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;

struct Format {
  int frequency = 0;
  int channels = 0;
  int64_t frames = 0;
};

// Either the file's format or why it cannot be played.
struct Parsed {
  // Empty means failure, and then problem holds the reason; the parsers return an empty problem
  // along with a format.
  std::optional<Format> format;
  std::string problem;
};

Parsed Fail(std::string problem) { return {std::nullopt, std::move(problem)}; }

// Little-endian, as both file formats store their numbers. These readers do no bounds check, so
// the caller must have checked that the bytes exist. Bytes 0x44 0xAC give 0xAC44, which is 44100.
uint32_t U16(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }
int64_t I64(const Bytes& b, std::size_t at) {
  return static_cast<int64_t>(U32(b, at) | static_cast<uint64_t>(U32(b, at + 4)) << 32);
}
// False when the tag would run past the end, so it can be asked of a buffer of any size.
bool Tag(const Bytes& b, std::size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && std::equal(tag.begin(), tag.end(), b.begin() + at);
}

// Walks the RIFF chunks, each an 8-byte header (name, size) and a body, until the data chunk.
// Unknown chunks are skipped, but the format chunk has to come before the samples, because the
// length is worked out from its block size.
Parsed ParseWav(const Bytes& b) {
  if (b.size() < 12 || !Tag(b, 8, "WAVE")) return Fail("not a WAVE file");
  std::optional<Format> fmt;
  uint32_t blockAlign = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = U32(b, at + 4);
    std::size_t body = at + 8;
    // The loop condition keeps body within the buffer, so this subtraction cannot wrap, whereas
    // body + size could where size_t is 32 bits.
    if (size > b.size() - body) return Fail("cut short");
    if (Tag(b, at, "fmt ")) {
      if (size < 16) return Fail("bad format chunk");
      uint32_t encoding = U16(b, body);
      // PCM, floating point and the extensible format, by their WAVE codes.
      if (encoding != 1 && encoding != 3 && encoding != 0xFFFE) return Fail("unsupported WAVE encoding");
      fmt = Format{static_cast<int>(U32(b, body + 4)), static_cast<int>(U16(b, body + 2)), 0};
      blockAlign = U16(b, body + 12);
      // A rate above the int range turns negative in the cast and is refused here too. A zero
      // block size must be refused because the data chunk divides by it.
      if (fmt->frequency <= 0 || fmt->channels <= 0 || blockAlign == 0) return Fail("bad format chunk");
    } else if (Tag(b, at, "data")) {
      if (!fmt) return Fail("samples before the format chunk");
      // One block is one sample for every channel: 176400 bytes of 16-bit stereo, 4 bytes a block,
      // make 44100 frames.
      fmt->frames = size / blockAlign;
      return {fmt, {}};
    }
    // Chunks start on even offsets, so a body of 5 bytes is followed by one byte of padding that
    // its size does not count.
    at = body + size + (size & 1);
  }
  return Fail("no samples");
}

// The checksum Ogg defines: polynomial 0x04C11DB7, highest bit first, starting from 0 with no
// final inversion. The reflected CRC-32 of zip files gives other values. The table is built once,
// on the first call.
uint32_t OggCrc(const unsigned char* data, std::size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

// Ogg computes a page's checksum with the checksum field itself set to zero, so the four bytes are
// cleared in place for the sum and then put back. This is why the buffer cannot be const.
bool CrcMatches(Bytes& b, std::size_t at, std::size_t length) {
  uint32_t stored = U32(b, at + 22);
  std::array<unsigned char, 4> saved{b[at + 22], b[at + 23], b[at + 24], b[at + 25]};
  std::fill_n(b.begin() + at + 22, 4, 0);
  uint32_t crc = OggCrc(b.data() + at, length);
  std::copy(saved.begin(), saved.end(), b.begin() + at + 22);
  return crc == stored;
}

// Walks the pages of a single Vorbis stream: each must be whole and in sequence, the first must carry the
// identification header and the last must close the stream; its granule is the length. Only those two
// pages are checksummed, to keep loading quick; damage in between shows when the device decodes the file.
Parsed ParseOgg(Bytes& b) {
  std::optional<Format> fmt;
  uint32_t serial = 0;
  uint32_t sequence = 0;
  int64_t granule = -1;
  for (std::size_t at = 0; at < b.size(); ++sequence) {
    if (b.size() - at < 27 || !Tag(b, at, "OggS")) return Fail("cut short or not an Ogg page");
    std::size_t segments = b[at + 26];
    // The fixed 27 bytes are followed by one length byte per segment, and the body is the sum of
    // those bytes: segments of 255, 255 and 10 make 520.
    std::size_t header = 27 + segments;
    if (b.size() - at < header) return Fail("cut short");
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    if (b.size() - at < header + body) return Fail("cut short");
    unsigned flags = b[at + 5];
    bool last = flags & 0x04;
    if (!fmt) {
      std::size_t p = at + header;
      // The first page must be flagged as the start of a stream and hold Vorbis's 30-byte
      // identification packet: type 1, the name, then version 0.
      if (!(flags & 0x02) || body < 30 || b[p] != 1 || !Tag(b, p + 1, "vorbis") || U32(b, p + 7) != 0)
        return Fail("not Ogg Vorbis");
      fmt = Format{static_cast<int>(U32(b, p + 12)), b[p + 11], 0};
      if (fmt->frequency <= 0 || fmt->channels <= 0) return Fail("not Ogg Vorbis");
      serial = U32(b, at + 14);
    } else if (U32(b, at + 14) != serial) {
      return Fail("more than one stream");
    }
    // Pages count up from 0, so a page lost or repeated in the middle shows here without a
    // checksum.
    if (U32(b, at + 18) != sequence) return Fail("pages missing");
    if ((sequence == 0 || last) && !CrcMatches(b, at, header + body))
      return Fail("damaged (checksum mismatch)");
    // A granule of -1 marks a page on which no packet ends; it has no position to give, so the
    // last real one is kept.
    if (int64_t g = I64(b, at + 6); g != -1) granule = g;
    at += header + body;
    if (last) {
      if (at != b.size()) return Fail("data after the end of the stream");
      if (granule < 0) return Fail("no length");
      fmt->frames = granule;
      return {fmt, {}};
    }
  }
  // Running out of pages without one flagged as last means that the end of the file is gone.
  return Fail(fmt ? "cut short" : "empty");
}

std::optional<Bytes> ReadFile(const std::string& path, std::string& problem) {
  std::error_code error;
  // The error-code overloads keep a bad path from throwing; it becomes a reason instead.
  if (!std::filesystem::is_regular_file(path, error)) {
    problem = std::filesystem::exists(path, error) ? "not a file" : "missing";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  Bytes bytes(std::filesystem::file_size(path, error));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A read that comes up short sets the stream's fail bit, so a partly filled buffer is not passed
  // on.
  if (error || !in) {
    problem = "unreadable";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

// Length() divides by the frequency, so it must not be 0; the parsers refuse such files before
// Read gets here.
AudioClip::AudioClip(std::string path, int frequency, int channels, int64_t frames)
    : path_(std::move(path)), frequency_(frequency), channels_(channels), frames_(frames) {}

std::shared_ptr<const AudioClip> AudioClip::Read(const std::string& relative) {
  std::string full = Assets::FullPath(relative);
  Parsed parsed;
  // When reading fails, the reason is already in parsed and its format is still empty, so the
  // check below reports it.
  if (std::optional<Bytes> bytes = ReadFile(full, parsed.problem)) {
    if (Tag(*bytes, 0, "RIFF"))
      parsed = ParseWav(*bytes);
    else if (Tag(*bytes, 0, "OggS"))
      parsed = ParseOgg(*bytes);
    else
      parsed = Fail(bytes->empty() ? "empty" : "neither WAVE nor Ogg Vorbis");
  }
  if (!parsed.format) {
    Log::Error("Cannot load the sound " + full + ": " + parsed.problem);
    return nullptr;
  }
  // The clip keeps the relative path, not the full one.
  const Format& f = *parsed.format;
  return std::make_shared<const AudioClip>(relative, f.frequency, f.channels, f.frames);
}

}  // namespace engine
