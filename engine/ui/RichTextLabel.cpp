/*
 * Writes or reads label text across an object tree through one depth-first walk that ends when its
 * callback returns true: the writer returns false to reach further labels, the reader stops at the
 * first.
 */
#include "engine/ui/RichTextLabel.h"

#include "engine/core/SceneObject.h"

namespace engine {
namespace {
template <class Fn>
bool Walk(const SceneObject& object, Fn&& fn) {
  if (object.AnyComponent<RichTextLabel>(fn)) return true;
  for (SceneObject* child : object.WalkChildren())
    if (child->ActiveSelf() && Walk(*child, fn)) return true;
  return false;
}
}  // namespace

void SetLabelText(SceneObject& object, const std::string& text) {
  Walk(object, [&](RichTextLabel& label) {
    label.text = text;
    return false;
  });
}

std::string GetLabelText(const SceneObject& object) {
  std::string found;
  Walk(object, [&](RichTextLabel& label) {
    found = label.text;
    return true;
  });
  return found;
}

}  // namespace engine
