// The frame-time summary: spreads and the worst frames from the drawing times the renderer reports.
#include <gtest/gtest.h>

#include "engine/FrameStats.h"
#include "engine/core/Runtime.h"

namespace {

TEST(FrameStats, SpreadsAndWorstFramesOfTheDrawing) {
  engine::Runtime rt;
  engine::FrameStats& stats = rt.Service<engine::FrameStats>();
  EXPECT_EQ(stats.FramesPerSecond(), 0);
  // 100 frames drawing 1..100 ms, in a shuffled order; a report outside a frame is not counted.
  stats.AddDrawTime(5);
  for (int i = 0; i < 100; ++i) {
    stats.BeginFrame();
    stats.AddDrawTime(0.001 * ((i * 37) % 100 + 1));
    stats.EndFrame();
  }
  EXPECT_EQ(stats.Frames(), 100);
  const engine::FrameStats::Spread drawing = stats.Drawing();
  EXPECT_NEAR(drawing.median, 0.050, 1e-6);
  EXPECT_NEAR(drawing.p90, 0.090, 1e-6);
  EXPECT_NEAR(drawing.p99, 0.099, 1e-6);
  EXPECT_NEAR(drawing.worst, 0.100, 1e-6);
  // (i * 37) % 100 is 99 at i = 27, 98 at i = 54, 97 at i = 81, 96 at i = 8, 95 at i = 35; frames count
  // from 1.
  EXPECT_EQ(drawing.worstFrames, (std::vector<long>{28, 55, 82, 9, 36}));
  EXPECT_GE(stats.Total().worst, drawing.worst);
  EXPECT_GT(stats.FramesPerSecond(), 0);
  EXPECT_GT(engine::FrameStats::PeakResidentBytes(), 0);
  const std::string report = stats.Report();
  EXPECT_NE(report.find("Frames: 100"), std::string::npos) << report;
  EXPECT_NE(report.find("at frames 28 55 82 9 36"), std::string::npos) << report;
  EXPECT_NE(report.find("Peak memory:"), std::string::npos) << report;
}

}  // namespace
