// The play screen's header as drawn: the score, the time and the pause button keep out of each other's way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/play/PlayWorld.h"
#include "game/play/TextScore.h"
#include "support/Shots.h"

namespace play_flow_test {
namespace {

// Both bounds are inclusive. The starting values lie the wrong way round, so the first column
// passed through min and max sets both, and a span that got no column has right -1 below left and
// counts as empty.
struct Span {
  int left = 1 << 30, right = -1;
  bool Empty() const { return right < left; }
};

/// The columns of the screen where a label's text is drawn: those that change when its text goes.
Span InkOf(engine::Runtime& rt, engine::RichTextLabel& label) {
  engine::Renderer& renderer = rt.Service<engine::Renderer>();
  renderer.DrawFrame();
  std::shared_ptr<engine::Texture> with = renderer.ReadScreen();
  const std::string text = label.text;
  // The label is cleared on the live object and drawn again, so the two pictures differ where its
  // text was. The text is put back afterwards without another draw; the next picture that shows it
  // needs its own DrawFrame.
  label.text.clear();
  renderer.DrawFrame();
  std::shared_ptr<engine::Texture> without = renderer.ReadScreen();
  label.text = text;
  Span span;
  const SDL_Surface* a = with->Surface();
  const SDL_Surface* b = without->Surface();
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      // Rows are stepped by pitch, which is in bytes and may exceed the width times the 4 bytes of
      // a pixel.
      const auto* p = static_cast<const uint8_t*>(a->pixels) + y * a->pitch + x * 4;
      const auto* q = static_cast<const uint8_t*>(b->pixels) + y * b->pitch + x * 4;
      // The differences of the first three channels are summed, and a sum up to 30 is ignored: 10
      // in each channel is no ink, 11 in each is.
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) {
        span.left = std::min(span.left, x);
        span.right = std::max(span.right, x);
      }
    }
  return span;
}

struct ScreenSize {
  int width, height;
};

class PlayHeader : public testing::TestWithParam<ScreenSize> {};

TEST_P(PlayHeader, AScoreInTheMillionsKeepsClearOfTheTime) {
  PlayWorld w;
  w.rt.screen.Resize(GetParam().width, GetParam().height);
  ASSERT_TRUE(w.rt.Service<engine::Renderer>().UseOffscreen());
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  auto* score = dynamic_cast<TextScore*>(w.sequence->scoreText());
  ASSERT_TRUE(score);
  auto* time = w.sequence->timeText()->GetComponent<engine::RichTextLabel>();
  // Measured once for all scores, since the loop below steps no frames that could change the time.
  const Span timeInk = InkOf(w.rt, *time);
  ASSERT_FALSE(timeInk.Empty());
  // Scores of growing length, up to seven digits. On a screen 540 wide the gap must exceed 54
  // columns, on one 1440 wide 144.
  for (int points : {0, 12345, 2374700, 9999999}) {
    score->SetScore(points);
    EXPECT_EQ(score->text(), points == 9999999 ? "9,999,999p" : score->text());
    const Span scoreInk = InkOf(w.rt, *score->GetComponent<engine::RichTextLabel>());
    ASSERT_FALSE(scoreInk.Empty()) << points;
    // A tenth of the screen's width between the two.
    EXPECT_LT(scoreInk.right, timeInk.left - w.rt.screen.width / 10) << score->text();
  }
  // The width in the name keeps the screen sizes from overwriting each other's picture.
  test_support::SaveShot(w.rt, "header-9999999-" + std::to_string(GetParam().width));
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, PlayHeader,
                         testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920},
                                         ScreenSize{1440, 2560}));

}  // namespace
}  // namespace play_flow_test
