// The replay file: what is written reads back the same, frames and floats exactly; a file of another
// format version or with a bad line stops with its file, line and reason.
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

TEST(ReplayFormatTest, RecordedInputPlaysBackFrameForFrame) {
  // Touches, mouse and keys as a device gives them, with frame times that vary.
  std::vector<InputFrame> seen;
  Replay recorded;
  {
    engine::Runtime rt;
    engine::Replay header;
    header.seed = 7;
    header.store = {{"Best Score", 1200}};
    header.notes = {{"with space", "a b"}};
    engine::ReplayRecorder recorder(rt, header);
    engine::InputDriver touch(rt);
    touch.frameTime = 1.0f / 57;
    touch.Drag({100.25f, 200.125f}, {333.3f, 901.7f}, 5);
    touch.Hold(3);
    touch.Cancel(0);
    touch.PressKey(engine::KeyCode::Escape);
    rt.app.Quit();
    touch.frameTime = 0.0213f;
    touch.Tap({5, 6}, 2, 1);
    rt.NotifyApplicationPause(true);
    touch.Wait(2);
    rt.NotifyApplicationPause(false);
    engine::InputDriver mouse(rt, false);
    mouse.Drag({10, 20}, {30.5f, 40.75f}, 3);
    mouse.Wait(4);
    recorded = recorder.Recorded();
  }
  std::string error;
  std::optional<Replay> read = Replay::FromText(recorded.ToText(), "r.replay", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->ToText(), recorded.ToText());
  EXPECT_EQ(read->seed, 7u);
  EXPECT_EQ(read->store, recorded.store);
  EXPECT_EQ(read->Note("with space"), "a b");
  EXPECT_EQ(read->frameTimes, recorded.frameTimes);
  ASSERT_EQ(read->pauses.size(), 2u);
  EXPECT_TRUE(read->pauses[0].second);
  EXPECT_LT(read->inputs.size(), static_cast<std::size_t>(read->FrameCount()));

  engine::Runtime rt;
  engine::ReplayInputSource source(*read, rt);
  std::size_t next = 0;
  InputFrame previous;
  for (long i = 0; i < read->FrameCount(); ++i) {
    InputFrame frame;
    source.Gather(frame);
    if (next < recorded.inputs.size() && recorded.inputs[next].first == i) {
      EXPECT_TRUE(Same(frame, recorded.inputs[next++].second)) << "frame " << i;
    } else {
      EXPECT_TRUE(Replay::IsQuiet(frame, previous)) << "frame " << i;
    }
    previous = frame;
  }
  EXPECT_EQ(next, recorded.inputs.size());
}

TEST(ReplayFormatTest, UnreadableFilesSayWhereAndWhy) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "r.replay:0: empty file, not a replay"},
      {"something else\n", "r.replay:1: not a replay"},
      {"sushi-replay 2\nseed 1\n", "r.replay:1: a replay of format version 2; this build reads version 1"},
      {"sushi-replay 1\nseed x\n", "r.replay:2: seed needs a whole number"},
      {"sushi-replay 1\ndt 0.016*3\nf 1 u 0 1\n", "r.replay:3: a still touch of a finger not seen before"},
      {"sushi-replay 1\ndt 0.016*3\nf 2 s1\nf 1 s0\n", "r.replay:4: input frames must be numbered in order"},
      {"sushi-replay 1\ndt 0.016*3\nf 5 s1\n", "r.replay:3: input for frame 5 past the last frame"},
      {"sushi-replay 1\nwhat 1\n", "r.replay:2: unknown record 'what'"},
      {"sushi-replay 1\ndt 16667*0\n", "r.replay:2: bad frame time count '16667*0'"},
      {"sushi-replay 1\ndt 1x6\n", "r.replay:2: bad frame time '1x6'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Replay::FromText(c.text, "r.replay", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
