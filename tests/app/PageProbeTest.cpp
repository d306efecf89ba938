// The browser test's view of the game: the points the probe reports, taken back through the page's mapping
// and given as a player's touches, reach what they name. A drag from the reported front unit to a reported
// unit of its kind scores, and a tap on the resume menu's reported cancel control closes it.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/PageProbe.h"
#include "game/play/PlayWorld.h"

namespace {

using Menu = ControlSequence::MenuType;

// A phone's page: 3 drawable pixels a CSS pixel, the screen letterboxed 226 pixels below the page's top.
constexpr float kRatio = 3;
constexpr float kTop = 226;

struct Page {
  explicit Page(engine::Runtime& rt) : rt(rt) {}
  glm::vec2 ToPage(glm::vec2 screen) const {
    return {screen.x / kRatio, (kTop + float(rt.screen.height) - screen.y) / kRatio};
  }
  glm::vec2 ToScreen(glm::vec2 page) const {
    return {page.x * kRatio, kTop + float(rt.screen.height) - page.y * kRatio};
  }
  std::string Describe() const {
    return app::PageProbe::Describe(
        rt, [this](glm::vec2 s) { return ToPage(s); }, 0, nullptr);
  }
  engine::Runtime& rt;
};

std::vector<glm::vec2> Points(const std::string& text) {
  static const std::regex point(R"(\[(-?[0-9.e+-]+),(-?[0-9.e+-]+)\])");
  std::vector<glm::vec2> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
    out.emplace_back(std::stof((*it)[1].str()), std::stof((*it)[2].str()));
  return out;
}

/// The point after `"name":`, or none.
std::optional<glm::vec2> PointAfter(const std::string& json, const std::string& name) {
  const auto at = json.find("\"" + name + "\":[");
  if (at == std::string::npos) return std::nullopt;
  const auto end = json.find(']', at);
  std::vector<glm::vec2> found = Points(json.substr(at, end - at + 1));
  return found.empty() ? std::nullopt : std::optional<glm::vec2>(found.front());
}

/// The points of the list after `"name":`.
std::vector<glm::vec2> ListAfter(const std::string& json, const std::string& name) {
  const auto at = json.find("\"" + name + "\":[");
  if (at == std::string::npos) return {};
  const auto end = json.find("]]", at);
  return end == std::string::npos ? std::vector<glm::vec2>{} : Points(json.substr(at, end - at + 2));
}

TEST(PageProbeTest, TheReportedFrontAndTargetsMakeADragThatScores) {
  play_flow_test::PlayWorld w;
  Page page(w.rt);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  int drags = 0;
  for (int frame = 0; frame < 60 * 40 && w.sequence->score->score == 0; ++frame) {
    const std::string json = page.Describe();
    const std::optional<glm::vec2> front = PointAfter(json, "front");
    const std::vector<glm::vec2> targets = ListAfter(json, "targets");
    if (!front || targets.empty()) {
      w.Frames(1);
      continue;
    }
    w.input.Drag(page.ToScreen(*front), page.ToScreen(targets.front()), 6);
    ++drags;
    w.Frames(30);
  }
  EXPECT_GT(w.sequence->score->score, 0) << drags << " drags";
  EXPECT_LE(drags, 5) << "most drags between reported points join";
  EXPECT_NE(page.Describe().find("\"score\":" + std::to_string(w.sequence->score->score)), std::string::npos);
}

TEST(PageProbeTest, TheResumeMenusReportedCancelControlClosesIt) {
  play_flow_test::PlayWorld w;
  Page page(w.rt);
  w.StartPlay();
  ASSERT_TRUE(w.RunUntil("Game"));
  w.rt.NotifyApplicationPause(true);
  w.rt.NotifyApplicationPause(false);
  ASSERT_TRUE(w.MenuOpen(Menu::Resume));
  const std::string json = page.Describe();
  EXPECT_NE(json.find("\"menu\":\"Resume\""), std::string::npos) << json;
  const auto buttons = json.find("\"menuButtons\":[");
  ASSERT_NE(buttons, std::string::npos) << json;
  const auto cancel = json.find("\"cancel\":true", buttons);
  ASSERT_NE(cancel, std::string::npos) << json;
  const std::optional<glm::vec2> at = PointAfter(json.substr(json.rfind("{\"at\":", cancel)), "at");
  ASSERT_TRUE(at);
  w.input.Tap(page.ToScreen(*at));
  EXPECT_FALSE(w.MenuOpen(Menu::Resume));
  EXPECT_EQ(w.rt.time.timeScale, 1);
}

}  // namespace
