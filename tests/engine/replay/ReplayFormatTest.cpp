// The replay file: what is recorded reads back the same and plays back as the game saw it, on the screen it
// was made on and on another; a file of another format version or a broken one stops with its file and
// reason.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayInputSource.h"
#include "engine/replay/ReplayRecorder.h"

namespace {

using engine::InputFrame;
using engine::Replay;

bool Same(const InputFrame& a, const InputFrame& b) {
  if (a.touches.size() != b.touches.size()) return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].phase != b.touches[i].phase ||
        a.touches[i].position != b.touches[i].position ||
        a.touches[i].deltaPosition != b.touches[i].deltaPosition)
      return false;
  return a.touchSupported == b.touchSupported && a.mouseDown == b.mouseDown && a.mouseHeld == b.mouseHeld &&
         a.mouseUp == b.mouseUp && a.mousePosition == b.mousePosition && a.keysDown == b.keysDown &&
         a.keysHeld == b.keysHeld && a.keysUp == b.keysUp;
}

struct Recording {
  Replay replay;
  std::vector<InputFrame> seen;  // what the game saw, frame by frame from the recording's start
};

// Touches, mouse and keys as a device gives them, off the design grid, with frame times that vary; the
// recording starts over in the middle of a drag, as a play starts in the middle of a run.
Recording Record(glm::ivec2 screen) {
  engine::Runtime rt;
  rt.screen.Resize(screen.x, screen.y);
  Recording out;
  long restartAt = -1;
  rt.Service<engine::Input>().AddFilter([&](InputFrame& frame) {
    if (restartAt >= 0) out.seen.push_back(frame);
  });
  engine::Replay header;
  header.store = {{"Best Score", 1200}};
  engine::ReplayRecorder recorder(rt, header);
  engine::InputDriver touch(rt);
  touch.frameTime = 1.0f / 57;
  touch.Drag({100.25f, 200.125f}, {333.3f, 901.7f}, 5);
  touch.Press({50.4f, 60.6f});
  touch.MoveTo({70.2f, 80.9f}, 2);
  // The play starts here, its first frame's input gathered: a finger is down.
  header.start.random = {3, 44};
  header.notes = {{"with space", "a b"}};
  recorder.Restart(header);
  restartAt = 0;
  out.seen.push_back(rt.Service<engine::Input>().Frame());
  touch.MoveTo({300.7f, 500.1f}, 4);
  touch.Release();
  touch.Cancel(0);
  touch.PressKey(engine::KeyCode::Escape);
  touch.frameTime = 0.0213f;
  touch.Tap({5, 6}, 2, 1);
  rt.NotifyApplicationPause(true);
  touch.Wait(2);
  rt.NotifyApplicationPause(false);
  engine::InputDriver mouse(rt, false);
  mouse.Drag({10, 20}, {30.5f, 40.75f}, 3);
  mouse.Wait(4);
  out.replay = recorder.Recorded();
  return out;
}

TEST(ReplayFormatTest, RecordedInputPlaysBackAsTheGameSawIt) {
  Recording recording = Record({540, 960});
  const Replay& recorded = recording.replay;
  std::string error;
  std::optional<Replay> read = Replay::Decode(recorded.Encode(), "r.replay", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->Encode(), recorded.Encode());
  EXPECT_EQ(read->start, recorded.start);
  EXPECT_EQ(read->store, recorded.store);
  EXPECT_EQ(read->Note("with space"), "a b");
  EXPECT_EQ(read->frameTimes, recorded.frameTimes);
  ASSERT_EQ(read->pauses.size(), 2u);
  EXPECT_TRUE(read->pauses[0].second);
  EXPECT_LT(read->inputs.size(), static_cast<std::size_t>(read->FrameCount()));
  ASSERT_EQ(recording.seen.size(), static_cast<std::size_t>(read->FrameCount()));
  ASSERT_FALSE(read->inputs.empty());
  EXPECT_EQ(read->inputs[0].first, 0) << "the first frame holds the finger that is down";

  // On the screen it was made on, the replay gives what the game saw; on another, the same design points.
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
    SCOPED_TRACE(screen.x);
    engine::Runtime rt;
    rt.screen.Resize(screen.x, screen.y);
    engine::ReplayInputSource source(*read, rt);
    for (long i = 0; i < read->FrameCount(); ++i) {
      InputFrame frame;
      source.Gather(frame);
      if (screen.x == 540) {
        EXPECT_TRUE(Same(frame, recording.seen[static_cast<std::size_t>(i)])) << "frame " << i;
      } else {
        Replay::FrameToDesign(frame, screen);
        InputFrame seen = recording.seen[static_cast<std::size_t>(i)];
        Replay::FrameToDesign(seen, {540, 960});
        EXPECT_EQ(frame.mousePosition, seen.mousePosition) << "frame " << i;
        ASSERT_EQ(frame.touches.size(), seen.touches.size()) << "frame " << i;
        for (std::size_t t = 0; t < seen.touches.size(); ++t)
          EXPECT_EQ(frame.touches[t].position, seen.touches[t].position) << "frame " << i;
      }
    }
  }
}

TEST(ReplayFormatTest, UnreadableFilesSayWhyAndWhere) {
  Replay small;
  small.frameTimes = {0.016f, 0.016f, 0.017f};
  InputFrame touch;
  touch.touches.push_back({});
  small.inputs = {{1, touch}};
  const std::string good = small.Encode();
  Replay late = small;
  late.inputs = {{5, touch}};
  struct Case {
    std::string bytes;
    std::string error;
  } cases[] = {
      {"", "r.replay: empty file, not a replay"},
      {"something else\n", "r.replay: not a replay"},
      {"sushi-replay 1\nseed 1\n", "r.replay: a replay of format version 1; this build reads version 2"},
      {"sushi-replay 3\n", "r.replay: a replay of format version 3; this build reads version 2"},
      {good.substr(0, good.size() - 1), "the file ends in the middle of a record"},
      {good + "x", "bytes after the last record"},
      {late.Encode(), "input for frame 5 past the last frame"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Replay::Decode(c.bytes, "r.replay", error)) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(error.rfind("r.replay: ", 0), 0u) << error;
  }
  std::string error;
  EXPECT_TRUE(Replay::Decode(good, "r.replay", error)) << error;
}

TEST(ReplayFormatTest, CutOrDamagedFilesStopWithAReasonOrReadWhole) {
  const std::string bytes = Record({540, 960}).replay.Encode();
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Replay::Decode(bytes.substr(0, n), "r.replay", error)) << "cut at " << n;
    EXPECT_EQ(error.rfind("r.replay: ", 0), 0u) << error;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string damaged = bytes;
    damaged[i] = static_cast<char>(damaged[i] ^ 0x55);
    std::string error;
    if (!Replay::Decode(damaged, "r.replay", error)) {
      EXPECT_EQ(error.rfind("r.replay: ", 0), 0u) << error;
    }
  }
}

}  // namespace
