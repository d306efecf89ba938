/*
 * Plays voices through SDL_mixer, matching each voice key to a mixer channel and each clip path to
 * a decoded chunk. Ahead queues a clip for a worker thread, and Chunk collects the result at the
 * first play, or decodes on the spot if the worker has not begun. The queue, the path being
 * decoded and the finished results are shared under aheadMutex_; chunks_ and the channel tables
 * belong to the calling thread. If the device did not open, open_ stays false and the calls do
 * nothing.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// SDL_mixer has one set of channels per process, so only one backend may hold the device.
bool deviceTaken = false;

// SDL_mixer's volume runs from 0 to 128, so 0.5 becomes 64.
int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

MixerAudioBackend::MixerAudioBackend() {
  if (deviceTaken) {
    Log::Warning("No audio device (another runtime holds it): sounds are silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "): sounds are silent");
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Warning(std::string("No audio device (") + Mix_GetError() + "): sounds are silent");
    // Undoes the two steps that succeeded; the destructor will not, because open_ is still false.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // Sized by what the mixer really allocated, so an index into owner_ is a channel that exists. 0
  // marks a channel without a voice.
  owner_.assign(Mix_AllocateChannels(kFirstChannels), 0);
  open_ = true;
  deviceTaken = true;
}

MixerAudioBackend::~MixerAudioBackend() {
  // A backend that did not get the device must not close it, or clear deviceTaken, for the one
  // that did.
  if (!open_) return;
  // The order matters: the worker may be inside the mixer, so it is joined first, and channels are
  // halted before the chunks they play are freed.
  StopDecodingAhead();
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceTaken = false;
}

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip& clip) {
  auto found = chunks_.find(clip.Path());
  if (found != chunks_.end()) return found->second;
  std::string full = Assets::FullPath(clip.Path());
  std::optional<Decoded> decoded;
  {
    std::unique_lock lock(aheadMutex_);
    // If the worker is on this very clip, waiting for it is quicker than decoding it a second
    // time.
    aheadChanged_.wait(lock, [&] { return aheadDecoding_ != clip.Path(); });
    if (auto done = aheadDone_.find(clip.Path()); done != aheadDone_.end()) {
      // Moving the result out passes ownership of the chunk to chunks_, so StopDecodingAhead will
      // not free it as well.
      decoded = std::move(done->second);
      aheadDone_.erase(done);
    } else {
      // Still waiting or not queued at all: it is taken off the queue so that the worker does not
      // decode it again, then decoded here with the lock released.
      std::erase_if(aheadQueue_, [&](const auto& queued) { return queued.first == clip.Path(); });
    }
  }
  if (!decoded) decoded = Decode(full);
  if (!decoded->chunk) Log::Error("Cannot decode the sound " + full + ": " + decoded->error);
  // A null is stored too, so a broken file is decoded and reported once, not at each play.
  chunks_[clip.Path()] = decoded->chunk;
  return decoded->chunk;
}

MixerAudioBackend::Decoded MixerAudioBackend::Decode(const std::string& full) {
  Decoded decoded{Mix_LoadWAV(full.c_str()), {}};
  if (!decoded.chunk) decoded.error = Mix_GetError();
  return decoded;
}

void MixerAudioBackend::Ahead(const AudioClip& clip) {
#ifdef __EMSCRIPTEN__
  (void)clip;  // no threads in the browser: decoded on the first play
#else
  // chunks_ needs no lock, as the worker does not touch it.
  if (!open_ || chunks_.count(clip.Path())) return;
  std::lock_guard lock(aheadMutex_);
  if (aheadDecoding_ == clip.Path() || aheadDone_.count(clip.Path())) return;
  for (const auto& queued : aheadQueue_)
    if (queued.first == clip.Path()) return;
  aheadQueue_.emplace_back(clip.Path(), Assets::FullPath(clip.Path()));
  // The thread starts with the first clip queued, so a backend that is given none has no thread to
  // join.
  if (!aheadThread_.joinable()) aheadThread_ = std::thread([this] { DecodeAhead(); });
  aheadChanged_.notify_all();
#endif
}

void MixerAudioBackend::DecodeAhead() {
  std::unique_lock lock(aheadMutex_);
  for (;;) {
    aheadChanged_.wait(lock, [&] { return aheadStop_ || !aheadQueue_.empty(); });
    // Checked before the queue, so clips still waiting at shutdown are dropped instead of decoded.
    if (aheadStop_) return;
    auto [path, full] = std::move(aheadQueue_.front());
    aheadQueue_.pop_front();
    aheadDecoding_ = path;
    // Decoding is slow, so it runs unlocked; Ahead and plays of other clips can go on meanwhile.
    lock.unlock();
    Decoded decoded = Decode(full);
    lock.lock();
    // Stored and cleared under one lock, so a Chunk call waiting for this path finds the result
    // when it wakes.
    aheadDone_[path] = std::move(decoded);
    aheadDecoding_.clear();
    aheadChanged_.notify_all();
  }
}

void MixerAudioBackend::StopDecodingAhead() {
  {
    std::lock_guard lock(aheadMutex_);
    aheadStop_ = true;
  }
  aheadChanged_.notify_all();
  // Waits for a decode in progress to finish. After that no other thread uses aheadDone_, so it is
  // read without the lock, and the chunks no play collected are freed.
  if (aheadThread_.joinable()) aheadThread_.join();
  for (auto& [path, decoded] : aheadDone_)
    if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
  aheadDone_.clear();
}

bool MixerAudioBackend::Preload(const AudioClip& clip) { return open_ && Chunk(clip); }

int MixerAudioBackend::OwnedChannel(uint64_t key) const {
  auto it = channelOf_.find(key);
  // Both tables must agree. If voice A ended on channel 3 and B then took it, channelOf_ still
  // sends A to 3 but owner_[3] is B, so a late Stop for A does not cut B off.
  return it != channelOf_.end() && owner_[it->second] == key ? it->second : -1;
}

int MixerAudioBackend::FreeChannel() {
  for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch)
    if (!Mix_Playing(ch)) return ch;
  int count = static_cast<int>(owner_.size());
  if (count >= kMostChannels) return -1;
  // Doubles up to the limit: with all 32 busy it grows to 64 and returns 32, the first new one. At
  // 256 the result is -1 and the play is dropped.
  owner_.resize(Mix_AllocateChannels(std::min(count * 2, kMostChannels)), 0);
  return count < static_cast<int>(owner_.size()) ? count : -1;
}

void MixerAudioBackend::Apply(AudioCall call, const AudioVoice& voice) {
  if (!open_) return;
  int ch = OwnedChannel(voice.key);
  switch (call) {
    case AudioCall::Play: {
      Mix_Chunk* chunk = voice.clip ? Chunk(*voice.clip) : nullptr;
      // Halted even when the new clip has no chunk, or the voice's previous clip would go on
      // sounding.
      if (ch >= 0) Mix_HaltChannel(ch);
      if (!chunk) return;
      if (ch < 0) ch = FreeChannel();
      if (ch < 0) return;
      // A channel keeps the volume of its last voice, so it is set before the first sample plays.
      Mix_Volume(ch, MixerVolume(voice.volume));
      if (Mix_PlayChannel(ch, chunk, voice.loop ? -1 : 0) < 0) return;
      // Recorded only once the play succeeded, so a failed one does not claim the channel.
      owner_[ch] = voice.key;
      channelOf_[voice.key] = ch;
      break;
    }
    case AudioCall::Stop:
      if (ch >= 0) Mix_HaltChannel(ch);
      break;
    case AudioCall::Pause:
      if (ch >= 0) Mix_Pause(ch);
      break;
    case AudioCall::UnPause:
      if (ch >= 0) Mix_Resume(ch);
      break;
  }
}

void MixerAudioBackend::SetVolume(const AudioVoice& voice) {
  if (!open_) return;
  if (int ch = OwnedChannel(voice.key); ch >= 0) Mix_Volume(ch, MixerVolume(voice.volume));
}

void MixerAudioBackend::Release(const AudioVoice& voice) {
  if (!open_) return;
  if (int ch = OwnedChannel(voice.key); ch >= 0) {
    Mix_HaltChannel(ch);
    owner_[ch] = 0;
  }
  channelOf_.erase(voice.key);
}

}  // namespace engine
