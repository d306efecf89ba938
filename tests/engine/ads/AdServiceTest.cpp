/*
 * Drives the ad service one fixed frame at a time and checks its answers, events, panels and click
 * handling. A typical test configures the service through the fixture, asks for an ad, steps the
 * runtime and then reads what handlers left in the recorder. Events arrive on the service's own
 * thread, so whatever a handler writes is guarded by the recorder's mutex, while panels, loaded
 * flags and clicks are read directly from the test's thread. Tests compare the events right after
 * a step, so a step must not return before the events due in it are delivered.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ads/AdService.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/NativeAdClickTarget.h"
#include "engine/ads/NativeAdLoader.h"
#include "engine/ads/RewardBasedVideoAd.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/render/PictureLoader.h"
#include "support/TempFolder.h"

namespace {

// Countdowns are checked by counting these steps: 30 of them make half a second. The tests stop a
// frame short of a limit and then go a frame past it, so rounding in the summed time cannot decide
// the result.
constexpr float kFrame = 1.0f / 60;
using Events = std::vector<std::string>;

// Collects events from the service's thread with the thread each came on.
struct Recorder {
  // The event and its thread are pushed under one lock, so the same index in both vectors speaks
  // of the same event.
  void Add(std::string event) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(event));
    threads.push_back(std::this_thread::get_id());
  }
  // Hands over the events since the last call, so each check sees only what is new. The clear is
  // needed because a moved-from vector has no promised content. The thread list is left alone, so
  // its indexes match the events only as long as nothing has been taken.
  Events Take() {
    std::lock_guard lock(mutex);
    Events out = std::move(events);
    events.clear();
    return out;
  }
  // Guards both vectors below. Some tests also borrow it for lists of their own that a handler
  // fills on the service's thread.
  std::mutex mutex;
  Events events;
  std::vector<std::thread::id> threads;
};

// Turns each event of the video into a line of text, so a whole sequence can be compared at once.
// The caller must keep the returned subscriptions, since dropping them ends the recording, and the
// recorder must outlive them because the handlers hold it by reference.
std::vector<engine::AdSubscription> Watch(engine::RewardBasedVideoAd& v, Recorder& r) {
  std::vector<engine::AdSubscription> s;
  s.push_back(v.onAdLoaded.Subscribe([&r] { r.Add("loaded"); }));
  s.push_back(v.onAdFailedToLoad.Subscribe(
      [&r](const engine::AdFailedToLoadEventArgs& e) { r.Add("failed to load: " + e.message); }));
  s.push_back(v.onAdOpening.Subscribe([&r] { r.Add("opening"); }));
  s.push_back(v.onAdStarted.Subscribe([&r] { r.Add("started"); }));
  s.push_back(v.onAdRewarded.Subscribe([&r](const engine::Reward& w) {
    // The cast keeps decimals out of the text, so an amount of 10 reads "rewarded Extra 10".
    r.Add("rewarded " + w.type + " " + std::to_string(static_cast<int>(w.amount)));
  }));
  s.push_back(v.onAdClosed.Subscribe([&r] { r.Add("closed"); }));
  s.push_back(v.onAdLeavingApplication.Subscribe([&r] { r.Add("leaving application"); }));
  s.push_back(v.onAdCompleted.Subscribe([&r] { r.Add("completed"); }));
  return s;
}

// Same texts as for the video, without the started, rewarded and completed events. Both kinds
// write identical words, so a test that watches two ads with one recorder cannot tell them apart
// by text.
std::vector<engine::AdSubscription> Watch(engine::InterstitialAd& ad, Recorder& r) {
  std::vector<engine::AdSubscription> s;
  s.push_back(ad.onAdLoaded.Subscribe([&r] { r.Add("loaded"); }));
  s.push_back(ad.onAdFailedToLoad.Subscribe(
      [&r](const engine::AdFailedToLoadEventArgs& e) { r.Add("failed to load: " + e.message); }));
  s.push_back(ad.onAdOpening.Subscribe([&r] { r.Add("opening"); }));
  s.push_back(ad.onAdClosed.Subscribe([&r] { r.Add("closed"); }));
  s.push_back(ad.onAdLeavingApplication.Subscribe([&r] { r.Add("leaving application"); }));
  return s;
}

// Reduces the panels to their kinds in drawing-list order, so one comparison checks both how many
// there are and which comes first.
std::vector<engine::AdPanelKind> Kinds(const std::vector<engine::AdPanel>& panels) {
  std::vector<engine::AdPanelKind> out;
  for (auto& p : panels) out.push_back(p.kind);
  return out;
}

// The rectangle {60, 0, 960, 150} gives the point (540, 75).
glm::vec2 Centre(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The runtime has to stay the first member: the service and video references are taken from it as
// the fixture is built, and members are initialised in the order they are declared.
class AdsServiceTest : public ::testing::Test {
 protected:
  // Starts from fresh settings on every call, so no flag of an earlier call carries over. The zero
  // latency comes first in the text so that a test can give its own value after it, as the one
  // with latency=0.5 does. An empty result from ApplyFlag means the text was accepted.
  engine::AdService& Service(const std::string& flag) {
    engine::AdSettings settings;
    EXPECT_EQ(settings.ApplyFlag(flag.empty() ? "latency=0" : "latency=0," + flag), std::nullopt);
    service.Configure(settings);
    return service;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(kFrame);
  }
  engine::Runtime rt;
  engine::AdService& service = rt.Service<engine::AdService>();
  engine::RewardBasedVideoAd& video = service.RewardBasedVideo();
  engine::AdRequest request = engine::AdRequest::Builder().Build();
  Recorder recorder;
};

// Each case goes through the same video object, so it must end with nothing loaded and nothing
// showing before the next one begins.
TEST_F(AdsServiceTest, LoadAnswersFollowFillAndFailureAtTheNextFrame) {
  struct Case {
    const char* flag;
    const char* answer;
  } cases[] = {
      {"fill=1,fail=0", "loaded"},
      {"fill=0,fail=0", "failed to load: No fill"},
      {"fill=1,fail=1", "failed to load: Network error"},
  };
  auto subscriptions = Watch(video, recorder);
  for (const Case& c : cases) {
    Service(c.flag);
    video.LoadAd(request, "/1/2");
    EXPECT_EQ(recorder.Take(), Events{}) << c.flag << ": nothing before the service's step";
    Frames(1);
    EXPECT_EQ(recorder.Take(), Events{c.answer}) << c.flag;
    EXPECT_EQ(video.IsLoaded(), std::string(c.answer) == "loaded");
    // Uses up and closes whatever this case loaded, then throws the resulting events away. Without
    // this, the next case's check for silence before the step would find leftovers.
    video.Show();
    Frames(1);
    video.Show();  // a shown video is used up
    Frames(1);
    service.ClickClose();
    Frames(1);
    recorder.Take();
  }
}

// The countdown of 0.5 s is 30 frames. One frame after Show plus 28 more make 29, about 0.48 s,
// with no reward yet; two more make 31, about 0.52 s, and completed comes before rewarded.
TEST_F(AdsServiceTest, RewardedVideoRewardsOnlyWhenWatchedToTheEndOfItsCountdown) {
  Service("rewarded_seconds=0.5,reward_type=Extra,reward_amount=10");
  auto subscriptions = Watch(video, recorder);
  video.LoadAd(request, "/1/2");
  Frames(1);
  video.Show();
  Frames(1);
  EXPECT_EQ(recorder.Take(), (Events{"loaded", "opening", "started"}));
  auto panels = service.Panels();
  ASSERT_EQ(Kinds(panels),
            (std::vector{engine::AdPanelKind::RewardedVideo, engine::AdPanelKind::CloseControl}));
  EXPECT_EQ(panels[0].rect, (engine::Rect{0, 0, 1080, 1920}));
  EXPECT_NE(panels[0].title.find("AD"), std::string::npos);
  EXPECT_TRUE(panels[1].enabled) << "a rewarded video may be closed early";
  EXPECT_FALSE(panels[0].rewardEarned);
  Frames(28);
  EXPECT_EQ(recorder.Take(), Events{});
  EXPECT_FALSE(service.Panels()[0].rewardEarned);
  Frames(2);
  EXPECT_EQ(recorder.Take(), (Events{"completed", "rewarded Extra 10"}));
  EXPECT_TRUE(service.Panels()[0].rewardEarned);
  EXPECT_TRUE(service.ClickClose());
  // The panels go at once with the click, but the closed event is only read after the next step.
  EXPECT_TRUE(service.Panels().empty());
  Frames(1);
  EXPECT_EQ(recorder.Take(), Events{"closed"});

  video.LoadAd(request, "/1/2");
  Frames(1);
  video.Show();
  // Ten frames are about 0.17 s of the 0.5 s countdown. The 60 frames after the close would cover
  // the rest, so a countdown still running would show up as a late reward.
  Frames(10);
  EXPECT_TRUE(service.ClickClose());
  Frames(60);
  EXPECT_EQ(recorder.Take(), (Events{"loaded", "opening", "started", "closed"})) << "closed early: no reward";
}

TEST_F(AdsServiceTest, LatencyAndCountdownRunOnUnscaledTimeWhileTheGameIsPaused) {
  Service("latency=0.5,rewarded_seconds=0.5");
  // With a scale of zero, scaled time stands still, so any progress below can only come from
  // unscaled time. Loading takes between 29 and 31 frames, and the countdown between 28 and 31
  // frames after Show.
  rt.time.timeScale = 0;
  auto subscriptions = Watch(video, recorder);
  video.LoadAd(request, "/1/2");
  Frames(29);
  EXPECT_EQ(recorder.Take(), Events{});
  Frames(2);
  EXPECT_EQ(recorder.Take(), Events{"loaded"});
  video.Show();
  Frames(1);
  EXPECT_EQ(recorder.Take(), (Events{"opening", "started"}));
  Frames(27);
  EXPECT_EQ(recorder.Take(), Events{});
  Frames(3);
  EXPECT_EQ(recorder.Take(), (Events{"completed", "rewarded Reward 1"}));
}

// Only the interstitial is watched here, so the video's own loading leaves no trace in the
// recorder. The video is loaded as well so that its Show has an ad to refuse, and it must still be
// loaded afterwards.
TEST_F(AdsServiceTest, InterstitialClosesOnlyAfterItsCountdownAndBlocksOtherFullScreenAds) {
  Service("interstitial_seconds=0.5");
  auto ad = service.CreateInterstitialAd("/1/3");
  auto subscriptions = Watch(*ad, recorder);
  ad->LoadAd(request);
  video.LoadAd(request, "/1/2");
  Frames(1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "showing uses the ad up";
  video.Show();
  EXPECT_TRUE(video.IsLoaded()) << "no second full-screen ad over the first";

  auto panels = service.Panels();
  ASSERT_EQ(Kinds(panels),
            (std::vector{engine::AdPanelKind::Interstitial, engine::AdPanelKind::CloseControl}));
  engine::Rect close = panels[1].rect;
  EXPECT_FALSE(panels[1].enabled);
  // Half a second left is shown as "1", not "0".
  EXPECT_EQ(panels[1].text, "1");
  EXPECT_FALSE(service.ClickClose());
  // Two clicks are taken here, but the final list holds a single "leaving application": the click
  // on the disabled close control is swallowed without closing the ad or opening it, and the one
  // on the ad's body counts as a visit.
  EXPECT_TRUE(service.HandleClick(Centre(close))) << "a full-screen ad takes every click";
  EXPECT_TRUE(service.HandleClick({540, 300}));
  Frames(1);
  EXPECT_TRUE(service.IsFullScreenAdShowing());
  Frames(30);
  EXPECT_TRUE(service.CanClose());
  EXPECT_TRUE(service.Panels()[1].enabled);
  EXPECT_TRUE(service.HandleClick(Centre(close)));
  EXPECT_FALSE(service.IsFullScreenAdShowing());
  Frames(1);
  EXPECT_EQ(recorder.Take(), (Events{"loaded", "opening", "leaving application", "closed"}));
}

// Rectangles are measured from the bottom left with y going up. A centred banner starts at (1080 -
// 960) / 2 = 60, and one at the top of the full screen at 1920 - 150 = 1770. With the safe area
// {0, 60, 1080, 1760} the top edge is 60 + 1760 = 1820, which puts the banner at 1670.
TEST_F(AdsServiceTest, BannersDrawAtTheirPositionsOnlyWhenLoadedAndVisible) {
  Service("");
  struct Case {
    engine::AdSize size;
    engine::AdPosition position;
    engine::Rect safeArea;
    engine::Rect rect;
  } cases[] = {
      {engine::AdSize::Banner, engine::AdPosition::Bottom, {0, 0, 1080, 1920}, {60, 0, 960, 150}},
      {engine::AdSize::Banner, engine::AdPosition::BottomLeft, {0, 0, 1080, 1920}, {0, 0, 960, 150}},
      {engine::AdSize::Banner, engine::AdPosition::TopRight, {0, 0, 1080, 1920}, {120, 1770, 960, 150}},
      {engine::AdSize::Banner, engine::AdPosition::Top, {0, 60, 1080, 1760}, {60, 1670, 960, 150}},
      {engine::AdSize::MediumRectangle, engine::AdPosition::Center, {0, 0, 1080, 1920}, {90, 585, 900, 750}},
  };
  for (const Case& c : cases) {
    rt.screen.safeArea = c.safeArea;
    auto banner = service.CreateBannerView("/1/4", c.size, c.position);
    EXPECT_TRUE(banner->IsVisible()) << "a new view shows itself";
    banner->LoadAd(request);
    EXPECT_TRUE(service.Panels().empty()) << "nothing to draw before the ad";
    Frames(1);
    auto panels = service.Panels();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0].rect, c.rect) << engine::Enum<engine::AdPosition>::Name(c.position);
    EXPECT_EQ(panels[0].kind, c.size == engine::AdSize::MediumRectangle ? engine::AdPanelKind::MediumRectangle
                                                                        : engine::AdPanelKind::Banner);
    EXPECT_EQ(panels[0].adUnitId, "/1/4");
    EXPECT_EQ(panels[0].text, "") << "the ad unit stays off the screen";
    EXPECT_TRUE(service.HandleClick(Centre(c.rect)));
    // The view has to go before the next case, which expects exactly one panel. It also proves
    // that a click at the same spot is no longer taken.
    banner->Destroy();
    EXPECT_TRUE(service.Panels().empty());
    EXPECT_FALSE(service.HandleClick(Centre(c.rect)));
  }

  auto hidden = service.CreateBannerView("/1/5", engine::AdSize::Banner, engine::AdPosition::Bottom);
  hidden->LoadAd(request);
  hidden->Hide();
  Frames(1);
  EXPECT_TRUE(hidden->HasAd());
  EXPECT_TRUE(service.Panels().empty()) << "hidden before its ad came, it stays hidden";
  hidden->Show();
  EXPECT_EQ(service.Panels().size(), 1u);
}

TEST_F(AdsServiceTest, TheSameSeedGivesTheSameAnswers) {
  // Each call builds its own runtime and service, so the seed is all that links two runs. The
  // result has one character for each of the 16 banners, '1' where an ad was filled.
  auto answers = [](uint64_t seed) {
    engine::Runtime runtime;
    auto& ads = runtime.Service<engine::AdService>();
    engine::AdSettings settings;
    settings.latency = 0;
    settings.fill = 0.5;
    settings.seed = seed;
    ads.Configure(settings);
    std::vector<std::shared_ptr<engine::BannerView>> banners;
    for (int i = 0; i < 16; ++i) {
      banners.push_back(ads.CreateBannerView("/1/1", engine::AdSize::Banner, engine::AdPosition::Top));
      banners.back()->LoadAd({});
    }
    runtime.Step(kFrame);
    std::string out;
    for (auto& b : banners) out += b->HasAd() ? '1' : '0';
    return out;
  };
  std::string first = answers(7);
  EXPECT_EQ(answers(7), first);
  // A service that answered every request alike would pass the equality check above, so at a fill
  // of one half both outcomes must occur.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
}

// Ten events are expected: six from the video (loaded, opening, started, completed, rewarded,
// closed), three from the interstitial (loaded, opening, closed) and one from the banner. The
// video is closed before the interstitial is shown, because a second full-screen ad would be
// refused.
TEST_F(AdsServiceTest, EveryEventComesFromTheServiceThread) {
  Service("rewarded_seconds=0.1,interstitial_seconds=0.1");
  auto videoWatch = Watch(video, recorder);
  auto ad = service.CreateInterstitialAd("/1/3");
  auto adWatch = Watch(*ad, recorder);
  auto banner = service.CreateBannerView("/1/4", engine::AdSize::Banner, engine::AdPosition::Top);
  auto bannerWatch = banner->onAdLoaded.Subscribe([this] { recorder.Add("banner loaded"); });
  banner->LoadAd(request);
  ad->LoadAd(request);
  video.LoadAd(request, "/1/2");
  Frames(1);
  video.Show();
  Frames(10);
  service.ClickClose();
  Frames(1);
  ad->Show();
  Frames(10);
  service.ClickClose();
  Frames(1);
  // Reads the vectors in place instead of calling Take, which would empty the events and leave the
  // threads without their partners.
  std::lock_guard lock(recorder.mutex);
  EXPECT_EQ(recorder.events.size(), 10u);
  for (std::size_t i = 0; i < recorder.threads.size(); ++i) {
    EXPECT_EQ(recorder.threads[i], service.WorkerThreadId()) << recorder.events[i];
    EXPECT_NE(recorder.threads[i], std::this_thread::get_id()) << recorder.events[i];
  }
}

TEST_F(AdsServiceTest, WithoutSyncEventsComeOnlyAtTheStepAndWhatTheyCauseWithinIt) {
  // The game reads what its handlers leave anywhere in its frame: an event between two steps would reach
  // it on a frame no recording can tell.
  Service("sync=0");
  auto subscriptions = Watch(video, recorder);
  // Showing from inside the loaded handler makes one event cause others. The opening and started
  // events must then arrive in the same step as the loaded one.
  auto showWhenLoaded = video.onAdLoaded.Subscribe([this] { video.Show(); });
  video.LoadAd(request, "/1/2");
  // Gives the service's thread real time in which a wrongly early event could arrive; an immediate
  // check could pass by luck.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(recorder.Take(), Events{}) << "an answer due at once waits for the step";
  Frames(1);
  EXPECT_EQ(recorder.Take(), (Events{"loaded", "opening", "started"}));
  EXPECT_TRUE(service.ClickClose());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(recorder.Take(), Events{});
  Frames(1);
  EXPECT_EQ(recorder.Take(), Events{"closed"});
}

TEST_F(AdsServiceTest, WithoutSyncAHandlerThatAsksAgainOnEveryFailureDoesNotHoldTheFrame) {
  Service("sync=0,fill=1,fail=1");
  int failures = 0;
  // With fail=1 every request fails and the handler asks again, so the chain has no end of its
  // own. The test finishes only if a step stops handling answers at some point, and the limit
  // below allows 64 failures for each of the two steps.
  auto again = video.onAdFailedToLoad.Subscribe([&](const engine::AdFailedToLoadEventArgs&) {
    ++failures;
    video.LoadAd(request, "/1/2");
  });
  video.LoadAd(request, "/1/2");
  Frames(2);
  EXPECT_GT(failures, 1) << "asked again within the step";
  EXPECT_LE(failures, 2 * 64) << "each step ends, with the rest waiting for the next";
}

TEST_F(AdsServiceTest, EndedSubscriptionsHearNothing) {
  Service("");
  auto subscriptions = Watch(video, recorder);
  subscriptions.clear();
  video.LoadAd(request, "/1/2");
  Frames(1);
  // Shows that the ad did arrive, so the empty recorder means that nobody was listening and not
  // that nothing happened.
  EXPECT_TRUE(video.IsLoaded());
  EXPECT_EQ(recorder.Take(), Events{});
}

TEST_F(AdsServiceTest, NativeAdsArriveWithTheirContentAndCountClicks) {
  Service("");
  auto loader = service.CreateNativeAdLoader("1", "2", "3");
  engine::NativeAdLoader::AdList ads;
  auto loaded = loader->onAdsLoaded.Subscribe([&](const engine::NativeAdLoader::AdList& list) {
    // The list is copied out under the lock because the handler runs on the service's thread while
    // the test owns the variable.
    std::lock_guard lock(recorder.mutex);
    ads = list;
  });
  loader->LoadAds(4);
  Frames(1);
  std::lock_guard lock(recorder.mutex);
  ASSERT_EQ(ads.size(), 4u);
  for (auto& ad : ads) {
    EXPECT_FALSE(ad->Title().empty());
    EXPECT_FALSE(ad->Description().empty());
    EXPECT_FALSE(ad->Sponsor().empty());
    ASSERT_TRUE(ad->Image());
    EXPECT_GT(ad->Image()->width, 0);
    EXPECT_GT(ad->Image()->height, 0);
  }
  EXPECT_NE(ads[0]->Title(), ads[1]->Title());
  engine::SceneObject& button = rt.CreateObject("AdButton");
  ads[1]->AddClickListener(button);
  auto* target = button.GetComponent<engine::NativeAdClickTarget>();
  ASSERT_NE(target, nullptr);
  // Both clicks go through the component that AddClickListener put on the button. They must count
  // for the ad it was registered for and leave its neighbour at zero.
  target->Click();
  target->Click();
  EXPECT_EQ(ads[1]->ClickCount(), 2);
  EXPECT_EQ(ads[0]->ClickCount(), 0);
}

// Uses no fixture, because the runtime has to be destroyed while the ad objects are still held. No
// step runs after the loads, so their answers are still outstanding when the service goes away.
TEST(AdsServiceLifetimeTest, AdObjectsThatOutliveTheServiceDoNothing) {
  std::shared_ptr<engine::BannerView> banner;
  std::shared_ptr<engine::InterstitialAd> ad;
  {
    engine::Runtime rt;
    auto& service = rt.Service<engine::AdService>();
    banner = service.CreateBannerView("/1/1", engine::AdSize::Banner, engine::AdPosition::Top);
    ad = service.CreateInterstitialAd("/1/2");
    banner->LoadAd({});
    ad->LoadAd({});
  }
  banner->Show();
  banner->LoadAd({});
  ad->Show();
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_FALSE(ad->IsLoaded());
}

}  // namespace

// The banner's centre is (540, 75), so a press at (540, 1500) lies well outside it and reaches the
// game. The same point is pressed again under the interstitial, where it must not. Each press is
// released so that the next starts from no touch.
TEST_F(AdsServiceTest, PressesOnAdsAreTheAdsAndAFullScreenAdKeepsInputFromTheGame) {
  Service("interstitial_seconds=0.2");
  engine::InputDriver drive(rt);
  auto banner = service.CreateBannerView("/1/4", engine::AdSize::Banner, engine::AdPosition::Bottom);
  banner->LoadAd(request);
  Frames(1);
  ASSERT_EQ(service.Panels().size(), 1u);
  drive.Press(Centre(service.Panels()[0].rect));
  EXPECT_TRUE(rt.Service<engine::Input>().Touches().empty()) << "the banner took the press";
  drive.Release();
  drive.Press({540, 1500});
  EXPECT_EQ(rt.Service<engine::Input>().TouchCount(), 1) << "a press beside the banner is the game's";
  drive.Release();

  auto ad = service.CreateInterstitialAd("/1/3");
  ad->LoadAd(request);
  Frames(1);
  ad->Show();
  drive.Press({540, 1500});
  EXPECT_TRUE(rt.Service<engine::Input>().Touches().empty());
  drive.Release();
  // Twenty frames are about 0.33 s, past the 0.2 s countdown, so the close control accepts the
  // tap. It is the last panel in the list, even with the banner still loaded.
  Frames(20);
  engine::Rect close = service.Panels().back().rect;
  drive.Tap(Centre(close));
  EXPECT_FALSE(service.IsFullScreenAdShowing()) << "the player closed it through the input path";
}

namespace {

TEST_F(AdsServiceTest, HouseAdCreativesDressThePanelsInTurnInTheGamesLanguage) {
  Service("fill=1,fail=0");
  // Has to exist before the first load, since the messages checked at the end are written along
  // the way.
  engine::LogCapture log;
  service.SetCreatives(engine::AdPanelKind::Interstitial,
                       {{"ad_a", "Play the Tsukiji stage!", "築地であそぼう！", "", ""},
                        {"ad_b", "Collect!", "あつめよう！", "", ""}});
  bool japanese = false;
  service.SetJapanese([&japanese] { return japanese; });
  auto banner = service.CreateBannerView("/1/9", engine::AdSize::Banner, engine::AdPosition::Bottom);
  banner->LoadAd(request);
  Frames(1);
  ASSERT_EQ(service.Panels().size(), 1u);
  EXPECT_EQ(service.Panels()[0].picture, "") << "a kind without creatives stays a plain panel";
  EXPECT_NE(service.Panels()[0].title.find("AD"), std::string::npos);
  banner->Destroy();

  std::vector<std::string> pictures;
  for (int show = 0; show < 3; ++show) {
    auto ad = service.CreateInterstitialAd("/1/3");
    ad->LoadAd(request);
    Frames(1);
    ad->Show();
    Frames(1);
    // The language changes after the third ad is already showing, and its title must still come
    // out in Japanese. A panel's text is therefore chosen when the panels are read, not when the
    // ad loads.
    japanese = show == 2;
    engine::AdPanel panel = service.Panels().at(0);
    pictures.push_back(panel.picture);
    EXPECT_EQ(panel.title, show == 0   ? "Play the Tsukiji stage!"
                           : show == 1 ? "Collect!"
                                       : "築地であそぼう！");
    EXPECT_EQ(panel.text.find("/1/3"), std::string::npos) << "the ad unit stays off the screen";
    EXPECT_EQ(panel.adUnitId, "/1/3");
    // The countdown is left at its default here, and six seconds are enough to outlast it. Each ad
    // has to be closed, or the next one in the loop could not be shown.
    Frames(60 * 6);
    EXPECT_TRUE(service.ClickClose());
    Frames(1);
  }
  // With two creatives, the third show starts again at the first.
  EXPECT_EQ(pictures, (std::vector<std::string>{"ad_a", "ad_b", "ad_a"}));
  // Native ads carry the creatives' texts in the language of the moment they were asked for.
  service.SetNativeCreatives(
      {{"", "A", "あ", "about A", "あのこと"}, {"", "B", "い", "about B", "いのこと"}});
  auto loader = service.CreateNativeAdLoader("1", "2", "3");
  std::vector<std::string> texts;
  auto loaded = loader->onAdsLoaded.Subscribe([&](const engine::NativeAdLoader::AdList& list) {
    std::lock_guard lock(recorder.mutex);
    for (auto& ad : list) texts.push_back(ad->Title() + "/" + ad->Description());
  });
  japanese = true;
  // The language is switched back before the step that delivers the answer, so Japanese texts
  // prove that it was fixed at the request. Three ads from two creatives wrap round to the first.
  loader->LoadAds(3);
  japanese = false;
  Frames(1);
  {
    std::lock_guard lock(recorder.mutex);
    EXPECT_EQ(texts, (std::vector<std::string>{"あ/あのこと", "い/いのこと", "あ/あのこと"}));
  }
  EXPECT_TRUE(log.Contains("Banner loaded for the ad unit /1/9"));
  EXPECT_TRUE(log.Contains("Interstitial shown for the ad unit /1/3"));
}

}  // namespace

TEST_F(AdsServiceTest, NativeAdPicturesArriveWithTheirSizeAndAreDecodedOnlyWhenDrawnOrAhead) {
  // Decoding at the answer would hold up the frame that waits for it.
  test_support::TempFolder folder;
  std::filesystem::create_directories(folder.Dir() / "sprites");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_EQ(IMG_SavePNG(s, (folder.Dir() / "sprites" / "pic.png").string().c_str()), 0);
  SDL_FreeSurface(s);
  const std::string previousRoot = engine::Assets::Root();
  // Points the asset lookup at the temporary folder, so that "pic" is the 64 by 32 image just
  // written and not one of the game's.
  engine::Assets::SetRoot(folder.Path());
  Service("fill=1,fail=0");
  rt.Service<engine::PictureLoader>();
  service.SetNativeCreatives({{"pic", "A", "あ", "about A", "あのこと"}});
  auto loader = service.CreateNativeAdLoader("1", "2", "3");
  engine::NativeAdLoader::AdList ads;
  auto loaded = loader->onAdsLoaded.Subscribe([&](const engine::NativeAdLoader::AdList& list) {
    std::lock_guard lock(recorder.mutex);
    ads = list;
  });
  loader->LoadAds(2);
  Frames(2);
  // The root is shared beyond this test, so it is put back before the next ASSERT, which could
  // leave the function early and pass the temporary folder on to later tests.
  engine::Assets::SetRoot(previousRoot);
  std::lock_guard lock(recorder.mutex);
  ASSERT_EQ(ads.size(), 2u);
  for (const auto& ad : ads) {
    const engine::Texture& picture = *ad->Image();
    EXPECT_EQ(picture.width, 64);
    // No surface together with the right size means that the width and height became known without
    // decoding the pixels.
    EXPECT_EQ(picture.height, 32);
    EXPECT_FALSE(picture.file.empty());
    EXPECT_EQ(picture.Surface(), nullptr) << "nothing draws here, so nothing decoded it";
  }
}
