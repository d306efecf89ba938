#pragma once
// A template: a stored object tree, built by a function, that Runtime::Instantiate copies into a scene.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;

class Template {
 public:
  using Builder = std::function<void(SceneObject& root)>;
  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& Name() const { return name_; }
  /// Fills a fresh, detached root (named after the template); no hooks run while it builds.
  void Build(SceneObject& root) const { builder_(root); }

 private:
  std::string name_;
  Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

inline TemplateRef MakeTemplate(std::string name, Template::Builder builder) {
  return std::make_shared<const Template>(std::move(name), std::move(builder));
}

}  // namespace engine
