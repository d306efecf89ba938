#pragma once
// Work ahead for the scenes to come, so that no frame waits on its pictures. Each scene lists the sprites
// it shows (in order of need) and the scenes it can lead to. While a frame has time to spare, the pictures
// of the scenes being loaded, then of the loaded scenes, then of the scenes those lead to, are decoded a
// few rows at a time, uploaded at the size they will be drawn at, and their decoded copies let go.
// The game never sees it: sprites are the same objects either way, and a picture that is not ready when
// first drawn is decoded then.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/world/PictureDecoder.h"

namespace engine {

class Runtime;
class TextureCache;

class PictureLoader {
 public:
  using Clock = std::chrono::steady_clock;
  /// Sprite names of the sprite library, asked for when the work for the scene is planned.
  using Pictures = std::function<std::vector<std::string>()>;

  explicit PictureLoader(Runtime& runtime);
  ~PictureLoader();

  void SetScene(const std::string& scene, Pictures pictures, std::vector<std::string> next = {});
  /// One frame's work ahead until `deadline`. `scale` is screen pixels per picture pixel of a sprite of
  /// 100 pixels a unit where the cache keeps smaller copies (see TextureCache::LevelFor), else 1.
  void Step(TextureCache& cache, float scale, Clock::time_point deadline);
  /// Decodes the texture's pixels now, going on with its decoding if it was begun ahead; false when they
  /// cannot be read.
  bool Decode(Texture& texture);
  /// Makes the texture's premultiplied copy for turned drawing (`Texture::turned`), halved `halvings`
  /// times, in spare time, decoding it again if need be; one made before at that size comes back at once.
  /// Pictures made in code are drawn turned from their own pixels.
  void PrepareTurned(const std::shared_ptr<Texture>& texture, int halvings = 0);
  /// Keeps the texture's decoded pixels from now on, for the software screen's filler to stretch, decoding
  /// them again in spare time if they are gone.
  void PrepareStretched(const std::shared_ptr<Texture>& texture);
  /// Asks for an upload at another level of a picture whose decoded copy is gone, before anything else.
  void Soon(const std::shared_ptr<Texture>& texture, int level);
  /// Prepares a picture that no scene lists (an ad's, while the ad loads) after those asked for Soon
  /// and before the scenes' own: its full size, and its smaller copies too when `smaller`. A picture that
  /// nothing else holds by the time its turn comes is left alone.
  void Ahead(const std::shared_ptr<Texture>& texture, bool smaller);
  /// Prepares the pictures of the loaded scenes at once, as Step would: for the first frame, which would
  /// otherwise decode what it shows itself.
  void PrepareLoaded(TextureCache& cache, float scale);
  /// The sprites listed for a scene (asked for now); none for a scene without a list.
  std::vector<std::string> Listed(const std::string& scene) const;
  /// The sprites still to prepare, in order, once the next Step has planned.
  std::vector<std::string> Queue() const { return {queue_.begin(), queue_.end()}; }

 private:
  struct SceneEntry {
    Pictures pictures;
    std::vector<std::string> next;
  };
  struct Job {
    std::shared_ptr<Texture> texture;
    int level = 0;      // the next upload to make
    int lastLevel = 0;  // the last one
  };
  void Plan();
  /// The uploads a listed sprite's picture wants; no texture when there is nothing to upload.
  Job JobFor(const std::string& sprite, float scale);
  bool NextJob(TextureCache& cache, float scale);
  void EndJob();

  Runtime& runtime_;
  std::map<std::string, SceneEntry> scenes_;
  std::vector<std::string> plannedFor_;  // the scenes the queue was made for
  std::deque<std::string> queue_;
  std::deque<Job> soon_;
  std::deque<Job> ahead_;
  Job job_;                                  // no texture: none
  std::unique_ptr<PictureDecoder> decoder_;  // while its pixels are being decoded
};

}  // namespace engine
