#include "engine/render/PictureLoader.h"

#include <algorithm>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TurnedCopy.h"
#include "engine/world/SpriteLibrary.h"

namespace engine {
namespace {
bool TurnedWanted(const Texture& texture) {
  return texture.drawnTurned && (!texture.turned || texture.turned->halvings != texture.turnedHalvings);
}
// Whether the decoded pixels are wanted for more than the uploads.
bool DecodeWanted(const Texture& texture) {
  return TurnedWanted(texture) || (texture.drawnStretched && !texture.Surface());
}
}  // namespace

PictureLoader::PictureLoader(Runtime& runtime) : runtime_(runtime) {}

PictureLoader::~PictureLoader() = default;

void PictureLoader::SetScene(const std::string& scene, Pictures pictures, std::vector<std::string> next) {
  scenes_[scene] = SceneEntry{std::move(pictures), std::move(next)};
  plannedFor_.clear();
}

std::vector<std::string> PictureLoader::Listed(const std::string& scene) const {
  auto it = scenes_.find(scene);
  return it != scenes_.end() && it->second.pictures ? it->second.pictures() : std::vector<std::string>{};
}

void PictureLoader::Plan() {
  // The scenes being loaded come first, then the loaded ones (pictures they show later), then what they
  // lead to.
  std::vector<std::string> order = runtime_.scenes.PendingNames();
  const std::size_t pending = order.size();
  for (int i = 0; i < runtime_.scenes.SceneCount(); ++i)
    order.push_back(runtime_.scenes.GetSceneAt(i)->Name());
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

PictureLoader::Job PictureLoader::JobFor(const std::string& name, float scale) {
  std::shared_ptr<Sprite> sprite = runtime_.Service<SpriteLibrary>().Get(name);
  if (!sprite || !sprite->texture || sprite->texture->file.empty()) return {};
  const int level = TextureCache::LevelFor(*sprite->texture, scale * 100.0f / sprite->pixelsPerUnit);
  // The smaller copies too, for pictures that grow into view; small pictures have none.
  const int last = TextureCache::LevelFor(*sprite->texture, 0) > 0 ? TextureCache::kLevels - 1 : 0;
  return Job{sprite->texture, level, std::max(level, last)};
}

bool PictureLoader::NextJob(TextureCache& cache, float scale) {
  if (!soon_.empty()) {
    job_ = std::move(soon_.front());
    soon_.pop_front();
  } else if (!ahead_.empty()) {
    job_ = std::move(ahead_.front());
    ahead_.pop_front();
    // Its ad has gone already.
    if (job_.texture.use_count() == 1) {
      job_ = {};
      return true;
    }
  } else {
    if (queue_.empty()) return false;
    const std::string name = std::move(queue_.front());
    queue_.pop_front();
    job_ = JobFor(name, scale);
    if (!job_.texture) return true;
  }
  while (job_.level <= job_.lastLevel && cache.Has(job_.texture, job_.level)) ++job_.level;
  const bool decodeOnly = DecodeWanted(*job_.texture);
  if ((job_.level > job_.lastLevel && !decodeOnly) || job_.texture->file.empty()) {
    job_ = {};
    return true;
  }
  if (!job_.texture->Surface()) decoder_ = std::make_unique<PictureDecoder>(job_.texture->file);
  return true;
}

void PictureLoader::EndJob() {
  Texture* texture = job_.texture.get();
  if (texture && TurnedWanted(*texture) && texture->Surface()) {
    auto turned = TurnedCopy::Premultiply(texture->Surface(), texture->turnedHalvings);
    if (turned) {
      turned->soft = texture->soft;
      if (texture->turned) texture->turnedBefore.push_back(std::move(texture->turned));
    }
    texture->turned = std::move(turned);
  }
  // The uploads are made: the decoded copy goes (another level decodes it again) unless it is stretched.
  if (texture && !texture->file.empty() && !texture->drawnStretched) texture->pixels.reset();
  job_ = {};
  decoder_.reset();
}

void PictureLoader::Step(TextureCache& cache, float scale, Clock::time_point deadline) {
  Plan();
  while (Clock::now() < deadline) {
    if (!job_.texture) {
      if (!NextJob(cache, scale)) return;
      continue;
    }
    if (decoder_) {
      if (!decoder_->Step(deadline)) return;
      const bool read = decoder_->Finish(*job_.texture);
      decoder_.reset();
      if (!read) {
        job_ = {};  // left to the drawing, which says so
        continue;
      }
      continue;  // the uploads wait for the next frame when the decoding used this one up
    }
    if (job_.level > job_.lastLevel) {  // decoded again only to be kept
      EndJob();
      continue;
    }
    // One upload at a time, each within the frame's share; a turned copy, when wanted, is a step of its
    // own after them, this frame if there is time left.
    cache.Get(job_.texture, job_.level++);
    if (job_.level > job_.lastLevel && !TurnedWanted(*job_.texture)) EndJob();
  }
}

void PictureLoader::PrepareLoaded(TextureCache& cache, float scale) {
  if (job_.texture) return;  // only before the frames' own work begins
  for (int i = 0; i < runtime_.scenes.SceneCount(); ++i) {
    auto it = scenes_.find(runtime_.scenes.GetSceneAt(i)->Name());
    if (it == scenes_.end() || !it->second.pictures) continue;
    for (const std::string& name : it->second.pictures()) {
      job_ = JobFor(name, scale);
      if (!job_.texture) continue;
      for (int level = job_.level; level <= job_.lastLevel; ++level) cache.Get(job_.texture, level);
      EndJob();
    }
  }
}

void PictureLoader::PrepareTurned(const std::shared_ptr<Texture>& texture, int halvings) {
  // Pictures made in code keep their pixels, which the filler reads as they are.
  if (!texture || texture->file.empty() || (texture->drawnTurned && texture->turnedHalvings == halvings))
    return;
  texture->drawnTurned = true;
  texture->turnedHalvings = halvings;
  auto& before = texture->turnedBefore;
  auto made =
      std::find_if(before.begin(), before.end(), [&](const auto& t) { return t->halvings == halvings; });
  if (made == before.end()) {
    soon_.push_back(Job{texture, 0, 0});
  } else if (texture->turned) {
    std::swap(*made, texture->turned);
  } else {
    texture->turned = std::move(*made);
    before.erase(made);
  }
}

void PictureLoader::PrepareStretched(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->file.empty() || texture->drawnStretched) return;
  texture->drawnStretched = true;
  if (!texture->Surface()) soon_.push_back(Job{texture, 0, 0});
}

void PictureLoader::Soon(const std::shared_ptr<Texture>& texture, int level) {
  if (job_.texture == texture && job_.level <= level && level <= job_.lastLevel) return;
  for (const Job& job : soon_)
    if (job.texture == texture && job.level == level) return;
  soon_.push_back(Job{texture, level, level});
}

void PictureLoader::Ahead(const std::shared_ptr<Texture>& texture, bool smaller) {
  if (!texture || texture->file.empty()) return;
  const int last = smaller && TextureCache::LevelFor(*texture, 0) > 0 ? TextureCache::kLevels - 1 : 0;
  ahead_.push_back(Job{texture, 0, last});
}

bool PictureLoader::Decode(Texture& texture) {
  if (decoder_ && job_.texture.get() == &texture) {
    while (!decoder_->Step(Clock::time_point::max())) {
    }
    const bool read = decoder_->Finish(texture);
    decoder_.reset();
    return read;
  }
  return !texture.file.empty() && PictureDecoder::DecodeNow(texture.file, texture);
}

}  // namespace engine
