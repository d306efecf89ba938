#pragma once
// Sound files for the audio tests: a scratch asset folder, WAV files made to measure, and the shipped clips.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "support/TempFolder.h"

namespace audio_test {

using Bytes = std::vector<unsigned char>;

inline void Put(Bytes& b, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) b.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
inline void Put(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

/// A silent WAV file of `frames` sample frames.
inline Bytes Wav(int frequency, int channels, int bits, uint32_t frames, int encoding = 1) {
  uint32_t block = channels * bits / 8;
  uint32_t dataSize = frames * block;
  Bytes b;
  Put(b, "RIFF");
  Put(b, 36 + dataSize, 4);
  Put(b, "WAVE");
  Put(b, "fmt ");
  Put(b, 16, 4);
  Put(b, encoding, 2);
  Put(b, channels, 2);
  Put(b, frequency, 4);
  Put(b, frequency * block, 4);
  Put(b, block, 2);
  Put(b, bits, 2);
  Put(b, "data");
  Put(b, dataSize, 4);
  b.resize(b.size() + dataSize, 0);
  return b;
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The shipped sound folder's file, e.g. "se/Click.ogg".
inline std::filesystem::path Shipped(const std::string& relative) {
  return std::filesystem::path(SUSHI_ASSET_DIR) / "sound" / relative;
}

/// Each test gets an empty asset folder of its own; the previous asset folder comes back afterwards.
class ScratchAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot_ = engine::Assets::Root();
    folder_ = std::make_unique<test_support::TempFolder>();
    root_ = folder_->Dir();
    engine::Assets::SetRoot(root_.string());
  }
  void TearDown() override {
    engine::Assets::SetRoot(previousRoot_);
    folder_.reset();
  }

  void Write(const std::string& relative, const Bytes& bytes) {
    auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::unique_ptr<test_support::TempFolder> folder_;
  std::filesystem::path root_;
  std::string previousRoot_;
};

}  // namespace audio_test
