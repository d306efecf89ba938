// The collection screen on the shipped data scene: its entries with and without native ads, owned kinds
// against silhouettes, the name slots, the flowers, the recycled panels, the detail view, drags against
// taps, and the ways back to the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/SpriteRenderer.h"
#include "engine/ads/AdService.h"
#include "engine/ads/NativeAd.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "engine/ui/ScrollList.h"
#include "game/ads/AdsFolder.h"
#include "game/ads/AdsResume.h"
#include "game/ads/GoogleMobileAdsBanner.h"
#include "game/ads/IMobileNativeAds.h"
#include "game/collection/CollectionCell.h"
#include "game/collection/CollectionDetail.h"
#include "game/collection/CollectionManager.h"
#include "game/core/GlobalParam.h"
#include "game/data/QuestData.h"
#include "game/data/SushiData.h"
#include "game/map/MainMap.h"
#include "game/play/TextBase.h"
#include "game/units/UnitSushi.h"

namespace {

constexpr float kFrame = 1.0f / 60;
using SushiType = SushiData::SushiType;
using CellType = CollectionData::CellType;

// The description and sponsor are built from the title, so a test that knows the title knows what
// text to expect, and a mix-up between two ads shows.
std::shared_ptr<engine::NativeAd> Ad(const std::string& title) {
  auto image = std::make_shared<engine::Texture>(engine::Texture{title, 600, 300, nullptr});
  return std::make_shared<engine::NativeAd>(title, "About " + title, "Sponsor " + title, image);
}

// Holds a runtime with the shipped content, an input driver and the manager of the collection
// opened last. List, IndexOf, Show and DetailOpen go through manager without checking it, so Open
// must be called first.
class CollectionWorld {
 public:
  /// The data scene with its ads answered; the native ads are then replaced by `ads`.
  explicit CollectionWorld(std::vector<std::shared_ptr<engine::NativeAd>> ads = {}) {
    // The service is configured before the data scene loads, so that the scene's requests already
    // run without latency and are answered within the two frames below.
    engine::AdSettings settings;
    EXPECT_EQ(settings.ApplyFlag("latency=0"), std::nullopt);
    rt.Service<engine::AdService>().Configure(settings);
    content::RegisterContent(rt);
    rt.scenes.LoadImmediately("Data");
    Frames(2);
    // Done after those two frames, so the test's list replaces whatever the service delivered, and
    // before Open, whose entries depend on it. An empty list gives a collection without ad panels.
    GlobalParam::ads()->nativeAds->adData = std::move(ads);
  }
  // Writes the saved flag directly, "Quest1" for id 1, without playing the quest. Call it before
  // Open so that the panels are filled with the quest already complete.
  void CompleteQuest(int id) { rt.Prefs().SetInt("Quest" + std::to_string(id), 1); }

  /// The collection as the single scene, after the frame in which it started.
  CollectionManager& Open() {
    rt.scenes.LoadImmediately("Collection");
    Frames(1);
    manager = Find<CollectionManager>();
    EXPECT_TRUE(manager);
    return *manager;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  template <class T>
  T* Find() {
    // Searches the loaded scenes in order, root by root, and returns the first match or null. Null
    // is how the tests tell that a screen has gone.
    for (int i = 0; i < rt.scenes.SceneCount(); ++i)
      for (engine::SceneObject* root : rt.scenes.GetSceneAt(i)->RootObjects())
        if (T* t = root->GetComponentInChildren<T>(true)) return t;
    return nullptr;
  }
  engine::ScrollList& List() { return *manager->myScroller; }
  int IndexOf(SushiType kind) {
    const auto& data = manager->Data();
    // Only sushi entries are compared, because the sushiType of an ad or end panel says nothing
    // about what it shows. The result counts those other entries too, so it shifts when ads are
    // present.
    for (std::size_t i = 0; i < data.size(); ++i)
      if (data[i].cellType == CellType::Data && data[i].sushiType == kind) return static_cast<int>(i);
    return -1;
  }
  /// Scrolls the entry into the middle of the screen and gives its panel.
  CollectionCell& Show(int index) {
    // Only entries near the view have a panel, so the list must scroll before the search. Taking
    // 400 off the entry's offset leaves that much room ahead of it. The panel returned may be
    // refilled with another entry by a later scroll or reload, so use it before then.
    engine::ScrollList& list = List();
    list.SetScrollPosition(list.CellOffset(index) - 400);
    for (engine::ScrollListCell* view : list.ActiveCellViews())
      if (view->dataIndex == index) return *dynamic_cast<CollectionCell*>(view);
    // A reference must be returned even when the search fails, so the failure is recorded and the
    // first panel stands in for the wanted one. Later failures in the same test may then come from
    // looking at the wrong panel.
    ADD_FAILURE() << "entry " << index << " has no panel";
    return *dynamic_cast<CollectionCell*>(list.ActiveCellViews().front());
  }
  // Gives the centre in screen coordinates, the ones the input driver's taps and drags are given
  // in. The component's object must have a RectTransform, since the result of the lookup is not
  // checked.
  static glm::vec2 CentreOf(engine::Component& c) {
    engine::Rect r = c.GetComponent<engine::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static engine::Button& Control(CollectionCell& cell) {
    return *cell.Object().GetComponentInChildren<engine::Button>();
  }
  static std::vector<std::string> Slots(CollectionCell& cell) {
    std::vector<std::string> texts;
    for (auto& label : cell.textArray) texts.push_back(label->text);
    return texts;
  }
  bool DetailOpen() { return manager->detailFolder->Object().ActiveSelf(); }

  engine::Runtime rt;
  // Built from rt, so it must stay declared after it: members are constructed in this order and
  // destroyed in reverse.
  engine::InputDriver input{rt};
  // A plain pointer that Open sets. It does not turn null when the collection scene is replaced,
  // so after leaving the screen use Find instead.
  CollectionManager* manager = nullptr;
};

// How an entry reads in a test: the panel type, the sushi's name or the ad's title.
std::string Describe(const CollectionData& d) {
  // An ad entry without an ad object reads "ad", which can't equal an expected "ad:A", so a list
  // that lost its ads fails the comparison. The end panels read as their enum names, "Bottom" and
  // "Top".
  switch (d.cellType) {
    case CellType::Data:
      return std::string(engine::Enum<SushiType>::Name(d.sushiType));
    case CellType::Ads:
      return d.adData ? "ad:" + d.adData->Title() : "ad";
    default:
      return std::string(engine::Enum<CellType>::Name(d.cellType));
  }
}

TEST(CollectionTest, EntriesInOrderWithTheAdsAtTheirPlacesAndOpensAtTheTopEnd) {
  const std::vector<std::string> kinds = {"Kappa", "Saba", "Katsuo", "Anago", "Inari", "Tamago",
                                          "Buri",  "Uni",  "Ikura",  "Ebi",   "Shake", "Maguro"};
  // With ads: after the 2nd, 6th and 10th sushi, read from the top end.
  auto withAds = [&](const std::string& bottom, const std::string& middle, const std::string& top) {
    std::vector<std::string> list{"Bottom"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // The ad goes in before the kind at i, so i == 2 puts it between Saba and Katsuo. With the
      // end panel at 0, the ads land at entries 3, 8 and 13 of 17. Twelve kinds with gaps of 2, 4,
      // 4 and 2 read the same from either end.
      if (i == 2) list.push_back(bottom);
      if (i == 6) list.push_back(middle);
      if (i == 10) list.push_back(top);
      list.push_back(kinds[i]);
    }
    list.push_back("Top");
    return list;
  };
  std::vector<std::string> plain{"Bottom"};
  plain.insert(plain.end(), kinds.begin(), kinds.end());
  plain.push_back("Top");

  struct Case {
    const char* what;
    std::vector<std::shared_ptr<engine::NativeAd>> ads;
    std::vector<std::string> entries;
  } cases[] = {
      {"no native ads", {}, plain},
      {"one ad fills all three panels", {Ad("A")}, withAds("ad:A", "ad:A", "ad:A")},
      {"two ads: the first nearest both ends, the second in the middle",
       {Ad("A"), Ad("B")},
       withAds("ad:A", "ad:B", "ad:A")},
      {"three ads", {Ad("A"), Ad("B"), Ad("C")}, withAds("ad:C", "ad:B", "ad:A")},
  };
  for (const Case& c : cases) {
    CollectionWorld world(c.ads);
    CollectionManager& manager = world.Open();
    std::vector<std::string> entries;
    for (const CollectionData& d : manager.Data()) entries.push_back(Describe(d));
    EXPECT_EQ(entries, c.entries) << c.what;
    engine::ScrollList& list = world.List();
    EXPECT_GT(list.ScrollRange(), 0);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), list.ScrollRange()) << c.what << ": opens at the top end";
    // At the far end of the scroll range the last panel in view must be the Top entry: index 13 in
    // the plain list of 14, index 16 in the list of 17.
    EXPECT_EQ(list.ActiveCellViews().back()->dataIndex, static_cast<int>(entries.size()) - 1);
    // Each panel is as wide as its background picture.
    const float widths[] = {200, 300, 200, 420};
    // The width is looked up by the numeric value of the cell type, so the array must keep the
    // order of the enum. A new cell type needs its own width here, or the index runs past the end.
    for (const CollectionData& d : manager.Data())
      EXPECT_FLOAT_EQ(d.width, widths[static_cast<int>(d.cellType)]) << Describe(d);
    EXPECT_FALSE(GlobalParam::ads()->bottomBanner->Banner()->IsVisible()) << "the screen hides the banner";
  }
}

TEST(CollectionTest, OwnedKindsShowTheirNameAndOpenTheDetailTheOthersAreSilhouettes) {
  struct Case {
    const char* what;
    SushiType kind;
    int completeQuest;  // 0: none
    bool owned;
  } cases[] = {
      {"no quest grants it", SushiType::Maguro, 0, true},
      {"its quest is complete", SushiType::Saba, 1, true},
      {"its quest is not complete", SushiType::Saba, 0, false},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps the quest flag of the second case from making Saba owned
    // in the third.
    CollectionWorld world;
    if (c.completeQuest) world.CompleteQuest(c.completeQuest);
    world.Open();
    CollectionCell& cell = world.Show(world.IndexOf(c.kind));
    ASSERT_TRUE(cell.unitSushi) << c.what;
    const SushiDataCell& row = GlobalParam::sushiData()->GetData(c.kind);
    // An owned kind keeps its sprites at white, while a silhouette is the same sushi with its
    // sprites set to black. Both cases therefore need a sushi on the panel, which the assertion
    // above makes sure of.
    const glm::vec4 black{0, 0, 0, 1}, white{1, 1, 1, 1};
    for (auto* sprite : cell.unitSushi->Object().GetComponentsInChildren<engine::SpriteRenderer>())
      EXPECT_EQ(sprite->color, c.owned ? white : black) << c.what;
    // Slot 0 holds the first column only when the name has a single column, as
    // NameColumnsFillTheirSlots shows. A kind with two or three columns put into these cases would
    // need another slot.
    EXPECT_EQ(world.Slots(cell)[0], c.owned ? row.name_jp_v[0] : "?\n?\n?") << c.what;

    // Silhouettes are tapped as well, to show that their control leaves the detail closed. The
    // checks on the detail's sushi and texts are then skipped, since nothing was opened.
    world.input.Tap(world.CentreOf(CollectionWorld::Control(cell)));
    EXPECT_EQ(world.DetailOpen(), c.owned) << c.what;
    if (!c.owned) continue;
    CollectionDetail& detail = *world.manager->detailFolder;
    ASSERT_TRUE(detail.unitSushi);
    EXPECT_EQ(detail.unitSushi->sushiCell->type, c.kind);
    EXPECT_EQ(detail.textTitle->text(), row.name_jp_r);
    EXPECT_EQ(detail.textDescription->text(), row.description);
  }
}

TEST(CollectionTest, NameColumnsFillTheirSlots) {
  // The number of columns picks the slots. One column takes slot 0 and two take slots 4 and 5.
  // Three put the middle column "b" in slot 0, with "a" and "c" in slots 2 and 3. Unused slots
  // must be empty, so text of an earlier case may not remain.
  struct Case {
    std::vector<std::string> columns;
    std::vector<std::string> slots;
  } cases[] = {
      {{"a"}, {"a", "", "", "", "", ""}},
      {{"a", "b"}, {"", "", "", "", "a", "b"}},
      {{"a", "b", "c"}, {"b", "", "a", "c", "", ""}},
      {{}, {"", "", "", "", "", ""}},
  };
  CollectionWorld world;
  world.Open();
  // Maguro is owned without any quest, so its panel shows the columns; a silhouette would show
  // question marks whatever the row says. The row is taken by reference, so the edits below reach
  // the shared data.
  SushiDataCell& maguro = GlobalParam::sushiData()->GetData(SushiType::Maguro);
  const int index = world.IndexOf(SushiType::Maguro);
  for (const Case& c : cases) {
    maguro.name_jp_v = c.columns;
    // Changing the row does not touch a panel that is already filled. The reload fills the panels
    // again, and Show then finds the one that now holds the entry.
    world.List().ReloadData(CollectionManager::kOpenAtTop);
    EXPECT_EQ(world.Slots(world.Show(index)), c.slots) << c.columns.size() << " columns";
  }
}

TEST(CollectionTest, FlowersFollowTheirSeedAndLeaveTheSharedGeneratorAsItWas) {
  CollectionWorld world;
  world.Open();
  CollectionCell& cell = world.Show(world.IndexOf(SushiType::Ebi));
  // Writes two vectors per flower, the position at even places and the scale at odd ones, which is
  // why the loop below goes in steps of two.
  auto layout = [&] {
    std::vector<glm::vec3> out;
    for (engine::SceneObject* f : cell.flowerTransform->Object().Children()) {
      out.push_back(glm::vec3(f->GetComponent<engine::RectTransform>()->AnchoredPosition(), 0));
      out.push_back(f->transform.LocalScale());
    }
    return out;
  };
  const std::vector<glm::vec3> ebi = layout();
  ASSERT_FALSE(ebi.empty());
  const glm::vec2 size = cell.flowerTransform->Size();
  for (std::size_t i = 0; i < ebi.size(); i += 2) {
    // Positions are compared with half the size on both sides of zero, so a flower's anchor point
    // must lie within the area, though its picture may reach over the edge.
    EXPECT_LE(std::abs(ebi[i].x), size.x / 2);
    EXPECT_LE(std::abs(ebi[i].y), size.y / 2);
    EXPECT_TRUE(ebi[i + 1].x == 0.5f || ebi[i + 1].x == 0.75f || ebi[i + 1].x == 1) << ebi[i + 1].x;
  }

  engine::Random& random = world.rt.random;
  // Two numbers are drawn from seed 77, then the generator is seeded again and gives the first one
  // once more. If filling the panel neither draws nor reseeds, the next draw is the second number,
  // after.
  random.Seed(77);
  const int before = random.Range(0, 1000000);
  const int after = random.Range(0, 1000000);
  random.Seed(77);
  EXPECT_EQ(random.Range(0, 1000000), before);
  cell.SetData(world.manager->Data()[static_cast<std::size_t>(world.IndexOf(SushiType::Ebi))],
               world.manager->sushiFolder.Get(), world.manager);
  EXPECT_EQ(layout(), ebi) << "the same entry lays out the same flowers";
  EXPECT_EQ(random.Range(0, 1000000), after) << "the layout drew nothing from the game's sequence";
  // Calls the layout with another seed directly, to show that the equality above comes from the
  // seed and not from a layout that never changes.
  cell.SetFlower(static_cast<int>(SushiType::Ebi) + 2001);
  EXPECT_NE(layout(), ebi);
}

TEST(CollectionTest, ARefilledPanelDestroysItsEarlierSushiAndSushiFollowTheirPanels) {
  CollectionWorld world;
  world.Open();
  engine::ScrollList& list = world.List();
  CollectionCell& cell = world.Show(world.IndexOf(SushiType::Tamago));
  // This reference empties when its object is destroyed, so it can show at the end that the first
  // sushi has gone. A plain pointer could not tell.
  engine::Ref<engine::SceneObject> earlier = &cell.unitSushi->Object();
  // Scrolled through the whole board and back, every panel is refilled many times.
  for (float p = list.ScrollRange(); p >= 0; p -= 25) {
    list.SetScrollPosition(p);
    world.Frames(1);
    int withSushi = 0;
    for (engine::ScrollListCell* view : list.ActiveCellViews()) {
      auto& shown = *dynamic_cast<CollectionCell*>(view);
      // End panels hold no sushi and are left out of the count. The sushi are children of the
      // shared sushiFolder and not of their panels, so one that a refill left behind shows up
      // below as a child too many.
      if (!shown.unitSushi) continue;
      ++withSushi;
      EXPECT_EQ(glm::vec2(shown.unitSushi->Object().transform.Position()),
                glm::vec2(shown.adjustTransform->WorldPosition()))
          << "the sushi stands on its panel";
    }
    // The list may keep at most two panels more than fit in view. Assertions end the test at the
    // first bad position, where expectations would repeat the failure at each further step of 25.
    ASSERT_LE(list.CellViewCount(), list.VisibleCellCount() + 2);
    ASSERT_EQ(world.manager->sushiFolder->ChildCount(), withSushi) << "one sushi per sushi panel in view";
  }
  EXPECT_FALSE(earlier) << "the panel's first sushi went when the panel was refilled";
}

TEST(CollectionTest, ADragOverAPanelScrollsWithoutOpeningTheDetail) {
  CollectionWorld world;
  world.Open();
  CollectionCell& cell = world.Show(world.IndexOf(SushiType::Maguro));
  const glm::vec2 at = world.CentreOf(CollectionWorld::Control(cell));
  const float before = world.List().ScrollPosition();
  world.input.Drag(at, at + glm::vec2(150, 0), 6);
  EXPECT_LT(world.List().ScrollPosition(), before);
  // Sixty frames are one second, so a detail that opened late, after the drag was released, would
  // still be noticed.
  world.Frames(60);
  EXPECT_FALSE(world.DetailOpen());
  // The drag moved the list, so the earlier panel may be elsewhere or hold another entry. The
  // middle panel in view is taken instead; it has to be an owned sushi, because a silhouette would
  // not open the detail.
  world.input.Tap(world.CentreOf(CollectionWorld::Control(*dynamic_cast<CollectionCell*>(
      world.List().ActiveCellViews()[world.List().ActiveCellViews().size() / 2]))));
  EXPECT_TRUE(world.DetailOpen()) << "a tap still opens it";
}

TEST(CollectionTest, TheDetailShowsItsSushiOverTheScreenAndDropsItWhenClosed) {
  CollectionWorld world;
  world.Open();
  CollectionDetail& detail = *world.manager->detailFolder;
  detail.Show(GlobalParam::sushiData()->GetData(SushiType::Kappa));
  world.Frames(1);
  EXPECT_FLOAT_EQ(detail.flashImage->InstanceMaterial().GetFloat("_Aspect"),
                  float(world.rt.screen.width) / float(world.rt.screen.height))
      << "set when the view first starts";
  ASSERT_TRUE(detail.unitSushi);
  engine::SceneObject& sushi = detail.unitSushi->Object();
  EXPECT_EQ(sushi.Parent(), &detail.adjustTransform->Object());
  EXPECT_EQ(sushi.transform.LocalScale(), glm::vec3(1.4f));
  // Sorting is held by each sprite separately, so all the parts of the sushi must be raised. A
  // part left at its old order could be drawn behind the view.
  for (auto* sprite : sushi.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    EXPECT_EQ(sprite->sortingLayerName, "UI");
    EXPECT_EQ(sprite->sortingOrder, 3000);
  }
  EXPECT_EQ(detail.textTitle->text(), "かっぱ\nまき");
  // Taken before the tap, so that the checks below can tell a destroyed sushi from one that the
  // detail merely let go of.
  engine::Ref<engine::SceneObject> shown = &sushi;
  world.input.Tap(world.CentreOf(*detail.Object().GetComponentInChildren<engine::Button>()));
  EXPECT_FALSE(world.DetailOpen());
  EXPECT_FALSE(shown);
  EXPECT_FALSE(detail.unitSushi);
}

TEST(CollectionTest, AdPanelsShowTheirAdOrTheSampleAndReportClicks) {
  for (bool withAd : {false, true}) {
    CollectionWorld world(withAd ? std::vector<std::shared_ptr<engine::NativeAd>>{Ad("Tea")}
                                 : std::vector<std::shared_ptr<engine::NativeAd>>{});
    CollectionManager& manager = world.Open();
    if (!withAd) {
      // An ad entry without an ad object, as the list would fill it.
      CollectionCell& cell = world.Show(world.IndexOf(SushiType::Ebi));
      CollectionData sample(std::shared_ptr<engine::NativeAd>(), cell);
      cell.SetData(sample, manager.sushiFolder.Get(), &manager);
      EXPECT_EQ(cell.adsImage->texture, cell.debugTexture);
      ASSERT_TRUE(cell.debugTexture);
      EXPECT_EQ(cell.adsTextArray[1]->text, "<size=44>" + std::string(CollectionCell::kSampleTitle) +
                                                "</size>\n\n<size=40>" + CollectionCell::kSampleDescription +
                                                "</size>");
      EXPECT_FALSE(cell.unitSushi) << "the panel's sushi went with the refilling";
      continue;
    }
    // Entry 0 is the bottom end, and ten sushi with two ads fill entries 1 to 12, which puts the
    // third ad at 13.
    CollectionCell& cell = world.Show(13);  // the ad panel nearest the top end
    ASSERT_EQ(manager.Data()[13].cellType, CellType::Ads);
    EXPECT_EQ(cell.adsTextArray[0]->text, "[PR]");
    EXPECT_EQ(cell.adsTextArray[1]->text, "<size=44>Tea</size>\n\n<size=40>About Tea</size>");
    EXPECT_EQ(cell.adsTextArray[2]->text, "");
    EXPECT_TRUE(cell.adsImage->Enabled());
    const glm::vec2 size = cell.adsImage->GetComponent<engine::RectTransform>()->Size();
    // Ad() makes its picture 600 by 300, so the height must come out as half the width.
    EXPECT_FLOAT_EQ(size.y, size.x / 2) << "the picture keeps its proportions";
    EXPECT_EQ(world.Slots(cell), std::vector<std::string>(6)) << "no name columns";
    world.input.Tap(world.CentreOf(CollectionWorld::Control(cell)));
    EXPECT_EQ(manager.Data()[13].adData->ClickCount(), 1);
  }
}

TEST(CollectionTest, TheBackKeyAndTheBackControlReturnToTheMap) {
  for (bool key : {true, false}) {
    CollectionWorld world;
    CollectionManager& manager = world.Open();
    if (key)
      world.input.PressKey(engine::KeyCode::Escape);
    else
      world.input.Tap(world.CentreOf(*manager.backButton));
    // After these frames world.manager points into a scene that has been replaced, so the checks
    // search the loaded scenes.
    world.Frames(2);
    EXPECT_TRUE(world.Find<MainMap>()) << (key ? "back key" : "back control");
    EXPECT_FALSE(world.Find<CollectionManager>());
  }
}

TEST(CollectionTest, TheResumePanelShowsOnResumeOnceTheRectangleHasLoaded) {
  CollectionWorld world;
  CollectionManager& manager = world.Open();
  // The panel depends on a loaded rectangle, so this must hold before the pause, or the last check
  // would fail for another reason.
  ASSERT_TRUE(GlobalParam::ads()->rectangleBanner->IsLoadDone());
  world.rt.NotifyApplicationPause(true);
  EXPECT_FALSE(manager.adsResume->Object().ActiveSelf());
  world.rt.NotifyApplicationPause(false);
  EXPECT_TRUE(manager.adsResume->Object().ActiveSelf());
}

}  // namespace
