#pragma once
// A material: a shader name with named float and vector parameters that the renderer passes on.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

  std::string name;
  std::string shader;

  void SetFloat(const std::string& key, float value) { floats_[key] = value; }
  /// The parameter, or `fallback` when it was never set.
  float GetFloat(const std::string& key, float fallback = 0) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
  }
  bool HasFloat(const std::string& key) const { return floats_.count(key) > 0; }

  void SetVector(const std::string& key, glm::vec4 value) { vectors_[key] = value; }
  glm::vec4 GetVector(const std::string& key, glm::vec4 fallback = glm::vec4(0)) const {
    auto it = vectors_.find(key);
    return it == vectors_.end() ? fallback : it->second;
  }
  bool HasVector(const std::string& key) const { return vectors_.count(key) > 0; }

  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
};

/// The material a drawn component edits for itself: copied from its shared material on first use, so that
/// parameters set on one object do not reach the others that share it.
inline Material& OwnMaterial(std::shared_ptr<Material>& material, bool& owned) {
  if (!owned || !material) {
    material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
    owned = true;
  }
  return *material;
}

}  // namespace engine
