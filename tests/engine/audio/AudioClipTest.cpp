/*
 * Checks how sound files become clips, using files written into a scratch asset folder. One table
 * feeds good WAV and Ogg files to AudioClip::Read and compares rate, channels and length; a second
 * feeds broken ones and expects no clip and a single logged error. Many of the broken files are
 * good bytes edited in memory. The last test goes through AudioService instead, to see when a path
 * is read from disk again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Runtime.h"
#include "support/LogGuard.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

using audio_test::Bytes;
using audio_test::ReadBytes;
using audio_test::Shipped;
using audio_test::Wav;

class AudioClipFiles : public audio_test::ScratchAssets {};

TEST_F(AudioClipFiles, ReadsRateChannelsAndLength) {
  struct Case {
    const char* file;
    Bytes bytes;
    int frequency;
    int channels;
    float length;
  };
  // The expected length is frames divided by rate, so 11025 frames at 22050 Hz give 0.5 s.
  // Channels do not enter into it: 4410 stereo frames at 44100 Hz give 0.1 s. A WAV with no frames
  // is still a clip, of length zero.
  const Case cases[] = {
      {"mono16.wav", Wav(22050, 1, 16, 11025), 22050, 1, 0.5f},
      {"stereo8.wav", Wav(44100, 2, 8, 4410), 44100, 2, 0.1f},
      {"float.wav", Wav(48000, 2, 32, 12000, 3), 48000, 2, 0.25f},
      {"empty.wav", Wav(22050, 1, 16, 0), 22050, 1, 0.0f},
      {"Map.ogg", ReadBytes(Shipped("bgm/Map.ogg")), 22050, 1, 19.2f},
      {"Get.ogg", ReadBytes(Shipped("bgm/Get.ogg")), 22050, 1, 3.928f},
      {"Click.ogg", ReadBytes(Shipped("se/Click.ogg")), 22050, 1, 0.024f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.bytes);
    auto clip = engine::AudioClip::Read(c.file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Path(), c.file);
    EXPECT_EQ(clip->Frequency(), c.frequency);
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_NEAR(clip->Length(), c.length, 0.001f);
  }
}

// A WAV chunk header that claims more bytes than follow it.
Bytes CutWav() {
  // 1000 mono 16-bit frames make 2000 data bytes; the header still says 2000 when the cut leaves
  // 1990.
  Bytes b = Wav(22050, 1, 16, 1000);
  b.resize(b.size() - 10);
  return b;
}
// Where the n-th Ogg page begins.
std::ptrdiff_t PageStart(const Bytes& b, int n) {
  const std::string_view tag = "OggS";
  auto at = b.begin();
  // Later searches begin one byte past the last hit, or they would find the same page again. With
  // n = 2 the loop runs three times and ends on the third tag.
  for (int i = 0; i <= n; ++i) at = std::search(i ? at + 1 : at, b.end(), tag.begin(), tag.end());
  return at - b.begin();
}
// Takes the bytes by value, so an edit works on its own copy and the caller's original stays whole
// for the next case.
Bytes Edited(Bytes b, const std::function<void(Bytes&)>& edit) {
  edit(b);
  return b;
}

TEST_F(AudioClipFiles, BrokenFileLogsOneLineNamingItAndGivesNoClip) {
  Bytes ogg = ReadBytes(Shipped("bgm/Get.ogg"));
  // The lost-page case cuts from page 2 up to page 3, so the clip needs at least four pages.
  ASSERT_LT(PageStart(ogg, 3), static_cast<std::ptrdiff_t>(ogg.size()));
  struct Case {
    const char* file;
    std::optional<Bytes> bytes;  // none: nothing is written
  };
  std::filesystem::create_directories(root_ / "folder.ogg");
  // The 36 bytes kept in nodata.wav are the RIFF header and the fmt chunk, 12 + 24, so the data
  // chunk is gone. Ogg pages carry a checksum, which lets a single flipped bit be noticed.
  const Case cases[] = {
      {"missing.ogg", std::nullopt},
      {"folder.ogg", std::nullopt},
      {"empty.ogg", Bytes{}},
      {"text.ogg", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"cut.wav", CutWav()},
      {"nodata.wav", Edited(Wav(22050, 1, 16, 10), [](Bytes& b) { b.resize(36); })},
      {"adpcm.wav", Wav(22050, 1, 4, 100, 2)},
      {"half.ogg", Edited(ogg, [](Bytes& b) { b.resize(b.size() / 2); })},
      {"damaged-first-page.ogg", Edited(ogg, [](Bytes& b) { b[45] ^= 0x40; })},
      {"damaged-last-page.ogg", Edited(ogg, [](Bytes& b) { b[b.size() - 5] ^= 0x40; })},
      {"lost-page.ogg",
       Edited(ogg, [](Bytes& b) { b.erase(b.begin() + PageStart(b, 2), b.begin() + PageStart(b, 3)); })},
      {"twice.ogg", Edited(ogg, [&](Bytes& b) { b.insert(b.end(), ogg.begin(), ogg.end()); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.bytes) Write(c.file, *c.bytes);
    testing_support::ExpectLogError(c.file);
    // A new capture for each case, so the count of one covers this read alone.
    engine::LogCapture log;
    EXPECT_FALSE(engine::AudioClip::Read(c.file));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(engine::Assets::FullPath(c.file)), std::string::npos);
  }
}

TEST_F(AudioClipFiles, ServiceReadsEachPathOnceButRetriesAFailedOne) {
  engine::Runtime rt;
  auto& audio = rt.Service<engine::AudioService>();
  Write("a.wav", Wav(22050, 1, 16, 100));
  auto first = audio.Load("a.wav");
  // With the file gone, the second Load can match the first only through what the service kept.
  std::filesystem::remove(root_ / "a.wav");
  EXPECT_EQ(audio.Load("a.wav"), first);

  testing_support::ExpectLogError("late.wav");
  EXPECT_FALSE(audio.Load("late.wav"));
  Write("late.wav", Wav(22050, 1, 16, 100));
  EXPECT_TRUE(audio.Load("late.wav"));
}

}  // namespace
