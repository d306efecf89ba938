#pragma once
// The fixed list of sorting layers, drawn in list order ("Default" below "UI"), and the draw order of
// sprites: sorting layer, then order in the layer, then depth (lower z nearer the camera, drawn later).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  static const std::vector<std::string>& Names();
  /// Replaces the list (start-up only); "Default" is added in front when missing.
  static void SetNames(std::vector<std::string> names);
  /// Position of the layer in the list; a name not in the list sorts as "Default".
  static int Index(std::string_view name);
  static bool Exists(std::string_view name);

  /// Whether a sprite with the first key is drawn before (behind) one with the second.
  static bool DrawsBefore(std::string_view layerA, int orderA, float zA, std::string_view layerB, int orderB,
                          float zB);
};

}  // namespace engine
