#pragma once
// The local ad service that stands in for the mobile ads SDK and the native-ad SDK on the desktop: banner
// views, interstitials, the process-wide rewarded video and native ads, served as house ads.
//
// Requests are answered on the service's own thread after the configured latency, with fill and failure
// drawn from the service's own seeded generator, and every SDK event is raised on that thread. Time is the
// main loop's unscaled time, which the service's input-phase step hands to its thread each frame. The thread
// raises events only while that step waits for it, so every event reaches the game at a frame's step.
// With `sync`, events posted during a step (by a handler) wait for the next one, so a run repeats exactly
// whatever the machine; without it they follow within the same step, as a fast SDK's would.
//
// The visible part is a small model: banners with their rectangles and visibility, and at most one
// full-screen ad with its countdown (in unscaled time) and close control. Panels() is its snapshot.
// Full-screen ads: an interstitial can be closed once its countdown is over; a rewarded video can be closed
// at any time, and grants its reward (completed, then rewarded) when its countdown runs out.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Random.h"
#include "engine/ads/AdCreative.h"
#include "engine/ads/AdPanel.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/BannerView.h"
#include "engine/core/Runtime.h"

namespace engine {

struct InputFrame;

class InterstitialAd;
class NativeAdLoader;
class RewardBasedVideoAd;
struct Texture;

/// An ad event as it reached the game: the frame step it was delivered at (counted from the start of the
/// recording), what it was ("rewarded answer", "interstitial /unit closed") and, for the answer to a
/// request, the error it brought (empty: an ad).
struct AdDelivery {
  long frame = 0;
  std::string what;
  std::string error;
  bool operator==(const AdDelivery&) const = default;
};

class AdService : public FrameSystem {
 public:
  explicit AdService(Runtime& runtime);
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  void Configure(const AdSettings& settings);
  AdSettings Settings() const;
  /// Where the service's own generator stands (a replayed play starts the service from there).
  Random::Position GeneratorPosition() const;
  void SetGeneratorPosition(const Random::Position& position);

  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId);
  /// The one rewarded-video object; it lives as long as the service.
  RewardBasedVideoAd& RewardBasedVideo();
  std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& partnerId,
                                                       const std::string& mediaId, const std::string& spotId);

  /// The panels on screen, banners first, then the full-screen ad and its close control (main thread).
  std::vector<AdPanel> Panels() const;
  /// The pictures (sprite names) that ads loading or loaded will show, for a renderer to prepare from the
  /// request on, as an ad may show the moment it arrives: each banner's as the only one up (the game shows
  /// them in turn), and the next full-screen ad's of each kind while none shows.
  void UpcomingPictures(std::vector<std::string>& out) const;
  /// The house ads a placement kind shows, taken in turn; without any, its panels are plain.
  void SetCreatives(AdPanelKind kind, std::vector<AdCreative> creatives);
  /// The house ads that the native-ad loader delivers, taken in turn; without any, plain placeholders.
  void SetNativeCreatives(std::vector<AdCreative> creatives);
  /// Whether panel titles are in Japanese (the game's language choice); English when not set.
  void SetJapanese(std::function<bool()> japanese);
  bool IsFullScreenAdShowing() const;
  /// Whether the full-screen ad's close control would close it now.
  bool CanClose() const;
  /// The player's click on the close control; false when nothing was closed.
  bool ClickClose();
  /// A click or tap at a screen point (main thread). True when an ad took it: a full-screen ad takes every
  /// click (its close control closes it when it can, elsewhere reports leaving the application), a visible
  /// banner the clicks on it.
  bool HandleClick(glm::vec2 screenPoint);

  std::thread::id WorkerThreadId() const { return worker_.get_id(); }

  /// Notes every event from here on with the frame step it reached: the steps after this one are 1, 2 and
  /// so on.
  void RecordDeliveries();
  std::vector<AdDelivery> Deliveries() const;
  /// From here on the service answers nothing by itself: each delivery runs at its frame's step as the
  /// first waiting event of its name (an answer with the recorded error), on the main thread. The
  /// full-screen model and the game's requests go on as usual.
  void PlayBack(std::vector<AdDelivery> deliveries);

  void Step(Runtime& runtime) override;
  /// Gives presses on ads to the ads and keeps input from the game while a full-screen ad shows; the back
  /// key closes a full-screen ad that can be closed.
  void FilterInput(InputFrame& frame);

 private:
  int inputFilter_ = 0;
  bool backKeyHeldByAd_ = false;  // main thread
  friend class BannerView;
  friend class InterstitialAd;
  friend class NativeAdLoader;
  friend class RewardBasedVideoAd;

  struct Job {
    double due;
    uint64_t order;
    long postedTick;
    std::string what;
    std::function<void()> run;
    // An answer to a request runs `answer` with its drawn `error`.
    std::function<void(std::optional<std::string> error)> answer;
    std::optional<std::string> error;
  };
  struct FullScreen {
    bool rewarded = false;
    std::weak_ptr<InterstitialAd> interstitial;  // none for the rewarded video
    std::string adUnitId;
    double remaining = 0;
    int creative = 0;  // taken in turn at each show
  };

  // The caller holds mutex_ for everything ending in Locked.
  void PostLocked(double delay, std::string what, std::function<void()> run);
  void PostAnswerLocked(std::string what, std::function<void(std::optional<std::string> error)> answer);
  static void Run(Job& job);
  void PlayBackLocked(std::unique_lock<std::mutex>& lock);
  std::optional<std::string> DrawAnswerLocked();
  bool ShowFullScreenLocked(FullScreen ad);
  bool CloseLocked();
  bool CanCloseLocked() const;
  std::vector<AdPanel> PanelsLocked() const;
  Rect CloseRect() const;
  bool IsRunnableLocked(const Job& job) const;
  bool HasRunnableLocked() const;
  void Worker();

  Runtime& runtime_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  AdSettings settings_;
  Random random_;
  std::vector<Job> jobs_;
  uint64_t nextOrder_ = 0;
  double now_ = 0;
  long tick_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  bool delivering_ = false;  // the service's step is waiting for the worker to raise what has come due
  int deliveredThisStep_ = 0;
  bool recording_ = false;
  long deliveryFrame_ = 0;  // frame steps since the recording or playback began
  std::vector<AdDelivery> deliveries_;
  std::optional<std::vector<AdDelivery>> playback_;  // what is still to be delivered
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<InterstitialAd>> interstitials_;
  std::vector<std::weak_ptr<NativeAdLoader>> nativeLoaders_;
  std::shared_ptr<RewardBasedVideoAd> rewarded_;
  std::optional<FullScreen> fullScreen_;
  std::map<AdPanelKind, std::vector<AdCreative>> creatives_;
  std::function<bool()> japanese_;
  std::vector<AdCreative> nativeCreatives_;
  int shows_ = 0;
  /// Fills the panel's title and picture from the kind's creative number `n` (in turn).
  void DressLocked(AdPanel& panel, int n) const;
  /// The picture of the kind's creative number `n`; empty without creatives.
  std::string PictureLocked(AdPanelKind kind, int n) const;
  // Pictures of native ads just loaded, to be prepared ahead of their drawing: handed to the picture loader
  // on the main thread.
  std::vector<std::shared_ptr<Texture>> aheadTextures_;
  void HandAhead();
  std::thread worker_;
};

}  // namespace engine
