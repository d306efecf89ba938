/*
 * Parses the sprite list into entries and hands out one shared Sprite per entry, made at the first
 * Get and kept for later calls. Lookups by name go through Find, which loads the default list if
 * none was loaded and turns the name into an index into entries_. Load clears and refills the
 * entries and the name map together, since the map's indices mean nothing without the entries they
 * were made for.
 */
#include "engine/world/SpriteLibrary.h"

#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/world/PictureDecoder.h"

namespace engine {
namespace {

// The list is opened in binary mode, so a CR LF line still ends in '\r' after getline; it is
// dropped here.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must fill the whole cell: "1.5x" stops at the x and is refused.
  return ec == std::errc() && end == text.data() + text.size();
}

std::string WithoutExtension(const std::string& file) {
  auto dot = file.rfind('.');
  auto slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/c" stays whole, while "a/c.png" becomes
  // "a/c".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file;
  return file.substr(0, dot);
}

}  // namespace

SpriteLibrary::SpriteLibrary(Runtime&) {}

void SpriteLibrary::Load(const std::string& listPath) {
  // Set before the file is opened, so that a missing list is not tried and warned about again at
  // every lookup.
  loaded_ = true;
  entries_.clear();
  byName_.clear();
  std::filesystem::path full(Assets::FullPath(listPath));
  folder_ = full.parent_path().string();
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    Log::Warning("Missing sprite list: " + full.string());
    return;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    std::vector<std::string_view> cells;
    std::size_t pos = 0;
    // A trailing comma still yields an empty last cell: "a.png,100,0.5," has four cells and is
    // skipped for its empty pivot y.
    while (true) {
      std::size_t comma = text.find(',', pos);
      cells.push_back(
          Trim(text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos)));
      if (comma == std::string_view::npos) break;
      pos = comma + 1;
    }
    Entry e;
    if (cells.size() != 4 || cells[0].empty() || !ParseFloat(cells[1], e.pixelsPerUnit) ||
        !ParseFloat(cells[2], e.pivot.x) || !ParseFloat(cells[3], e.pivot.y) || e.pixelsPerUnit <= 0) {
      if (number == 1 && !cells.empty() && cells[0] == "file") continue;  // a header line
      Log::Warning("Sprite list " + full.string() + " line " + std::to_string(number) + " skipped: " + line);
      continue;
    }
    e.file = std::string(cells[0]);
    std::size_t index = entries_.size();
    // emplace keeps the first entry for a name: with a.png listed before a.jpg, "a" means a.png
    // and the other needs its full name.
    byName_.emplace(e.file, index);
    byName_.emplace(WithoutExtension(e.file), index);
    entries_.push_back(std::move(e));
  }
}

void SpriteLibrary::EnsureLoaded() {
  if (!loaded_) Load();
}

SpriteLibrary::Entry* SpriteLibrary::Find(std::string_view name) {
  EnsureLoaded();
  auto it = byName_.find(name);
  // Points into entries_, so it must not be kept across a Load.
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::shared_ptr<Sprite> SpriteLibrary::Get(std::string_view name) {
  Entry* e = Find(name);
  if (!e) return nullptr;
  if (!e->sprite) {
    std::string path = (std::filesystem::path(folder_) / e->file).string();
    // Only the size now: the pixels are decoded when the renderer needs them, or ahead of that.
    auto texture = std::make_shared<Texture>();
    texture->name = path;
    if (PictureDecoder::ReadSize(path, texture->width, texture->height))
      texture->file = path;
    else
      Log::Warning("Missing sprite picture: " + path);
    // An unreadable picture gets a sprite too; being stored, it is returned by later calls without
    // a second warning.
    e->sprite = Sprite::Create(texture, e->pivot, e->pixelsPerUnit);
    e->sprite->name = WithoutExtension(e->file);
  }
  return e->sprite;
}

bool SpriteLibrary::Has(std::string_view name) { return Find(name) != nullptr; }

std::vector<std::string> SpriteLibrary::Names() {
  EnsureLoaded();
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.file);
  return out;
}

}  // namespace engine
