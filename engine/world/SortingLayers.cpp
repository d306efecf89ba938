/*
 * Keeps one process-wide list of layer names and uses a name's position in it as the first key of
 * the draw order.
 */
#include "engine/world/SortingLayers.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> names{"Default", "UI"};
  return names;
}
}  // namespace

const std::vector<std::string>& SortingLayers::Names() { return List(); }

void SortingLayers::SetNames(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  List() = std::move(names);
}

int SortingLayers::Index(std::string_view name) {
  const auto& names = List();
  auto it = std::find(names.begin(), names.end(), name);
  if (it != names.end()) return static_cast<int>(it - names.begin());
  // SetNames keeps "Default" in the list, which ends this recursion after one step; without that
  // entry an unknown name would recurse without end.
  return Index("Default");
}

bool SortingLayers::Exists(std::string_view name) {
  const auto& names = List();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool SortingLayers::DrawsBefore(std::string_view layerA, int orderA, float zA, std::string_view layerB,
                                int orderB, float zB) {
  int a = Index(layerA), b = Index(layerB);
  if (a != b) return a < b;
  if (orderA != orderB) return orderA < orderB;
  // Equal keys give false both ways, as a sort's comparison must; z 5 comes before z 2.
  return zA > zB;
}

}  // namespace engine
