#include "engine/render/PictureLoader.h"

#include <algorithm>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/world/SpriteLibrary.h"

namespace engine {

PictureLoader::PictureLoader(Runtime& runtime) : runtime_(runtime) {}

PictureLoader::~PictureLoader() = default;

void PictureLoader::SetScene(const std::string& scene, Pictures pictures, std::vector<std::string> next) {
  scenes_[scene] = SceneEntry{std::move(pictures), std::move(next)};
  plannedFor_.clear();
}

void PictureLoader::Plan() {
  // The scenes being loaded come first, then the loaded ones (pictures they show later), then what they
  // lead to.
  std::vector<std::string> order = runtime_.scenes.PendingNames();
  const std::size_t pending = order.size();
  for (int i = 0; i < runtime_.scenes.SceneCount(); ++i) order.push_back(runtime_.scenes.GetSceneAt(i)->Name());
  if (order == plannedFor_) return;
  plannedFor_ = order;
  const std::size_t current = order.size();
  for (std::size_t i = pending; i < current; ++i)
    if (auto it = scenes_.find(order[i]); it != scenes_.end())
      order.insert(order.end(), it->second.next.begin(), it->second.next.end());
  queue_.clear();
  std::set<std::string> seenScenes, seenPictures;
  for (const std::string& scene : order) {
    auto it = scenes_.find(scene);
    if (it == scenes_.end() || !seenScenes.insert(scene).second || !it->second.pictures) continue;
    for (std::string& name : it->second.pictures())
      if (seenPictures.insert(name).second) queue_.push_back(std::move(name));
  }
}

void PictureLoader::PrepareDecoded(TextureCache& cache) {
  const std::shared_ptr<Texture> texture = current_->texture;
  if (decoder_->Finish(*texture))
    cache.Prepare(texture, TextureCache::LevelFor(*texture, currentScale_));
  // An unreadable picture is left to the drawing, which says so.
  decoder_.reset();
  current_.reset();
  decoded_ = false;
}

void PictureLoader::Step(TextureCache& cache, float scale, Clock::time_point deadline) {
  Plan();
  while (Clock::now() < deadline) {
    if (decoded_) {
      PrepareDecoded(cache);
      continue;
    }
    if (!current_) {
      if (queue_.empty()) return;
      const std::string name = std::move(queue_.front());
      queue_.pop_front();
      std::shared_ptr<Sprite> sprite = runtime_.Service<SpriteLibrary>().Get(name);
      if (!sprite || !sprite->texture || sprite->texture->file.empty()) continue;
      const std::shared_ptr<Texture>& texture = sprite->texture;
      const float spriteScale = scale * 100.0f / sprite->pixelsPerUnit;
      const int level = TextureCache::LevelFor(*texture, spriteScale);
      if (cache.Has(texture, level)) continue;
      if (texture->Surface()) {
        cache.Prepare(texture, level);
        continue;
      }
      current_ = std::move(sprite);
      currentScale_ = spriteScale;
      decoder_ = std::make_unique<PictureDecoder>(current_->texture->file);
    }
    // The upload waits for the next frame when the decoding used this one up.
    decoded_ = decoder_->Step(deadline);
  }
}

bool PictureLoader::Decode(Texture& texture) {
  if (current_ && current_->texture.get() == &texture) {
    while (!decoder_->Step(Clock::time_point::max())) {
    }
    const bool read = decoder_->Finish(texture);
    decoder_.reset();
    current_.reset();
    decoded_ = false;
    return read;
  }
  return !texture.file.empty() && PictureDecoder::DecodeNow(texture.file, texture);
}

}  // namespace engine
