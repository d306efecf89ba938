/*
 * Implements the object tree: ownership through child and root lists, moves, sibling order, the
 * active state and the layer names. A move takes the object out of its list with DetachFromOwner
 * and puts it into another, then works out its liveness again. PropagateActive settles the flags
 * of a whole subtree and collects what changed, and the caller hands that list to the runtime's
 * hooks, so hooks meet a finished state. Objects due for destruction stay in their lists for a
 * while, which is why lookups and counts skip them.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string objectName)
    : Tracked(runtime.Slots()), name(std::move(objectName)), runtime_(&runtime) {
  ++runtime_->liveObjects_;
}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole for their destructors.
  children_.clear();
  components_.clear();
  --runtime_->liveObjects_;
  runtime_->TreeChanged();
}

Scene* SceneObject::GetScene() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

SceneObject& SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

int SceneObject::ChildCount() const {
  return static_cast<int>(
      std::count_if(children_.begin(), children_.end(), [](auto& c) { return !c->pendingDestroy_; }));
}

void SceneObject::PrefetchForWalk() const {
  for (const auto& child : children_) {
    // Taking a member's address needs only the child pointer, so this loop does not itself wait
    // for the child's memory.
    __builtin_prefetch(&child->children_);
    __builtin_prefetch(&child->activeInHierarchy_);
  }
  for (const auto& component : components_) component->Prefetch();
}

void SceneObject::PrefetchChildrenForWalk() const {
  for (const auto& child : children_) {
    if (!child->activeInHierarchy_ || child->pendingDestroy_) continue;
    __builtin_prefetch(child->children_.data());
    __builtin_prefetch(child->components_.data());
  }
}

SceneObject* SceneObject::GetChild(int index) const {
  for (auto& c : children_) {
    if (c->pendingDestroy_) continue;
    // Counts down over the children that remain: with A, B and C where B is pending, index 1 gives
    // C. A negative index never meets zero and ends in null.
    if (index-- == 0) return c.get();
  }
  return nullptr;
}

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_)
    if (!c->pendingDestroy_) out.push_back(c.get());
  return out;
}

void SceneObject::GetChildren(std::vector<SceneObject*>& out) const {
  out.clear();
  for (auto& c : children_)
    if (!c->pendingDestroy_) out.push_back(c.get());
}

// Each step takes the first child with a matching name and does not go back: if two children are
// called "a" and only the second holds "b", "a/b" gives null. An empty path gives this object
// itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : current->children_)
      if (!c->pendingDestroy_ && c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::AddChild(std::string childName) {
  auto child = std::make_unique<SceneObject>(*runtime_, std::move(childName));
  SceneObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  runtime_->TreeChanged();
  std::vector<SceneObject*> changed;
  // The list is dropped on purpose: a new child has no components yet, so it has no hooks to run.
  ref.PropagateActive(activeInHierarchy_, changed);
  return ref;
}

// An object counts as its own descendant, which is how SetParent also refuses to put an object
// below itself.
bool SceneObject::IsDescendantOf(const SceneObject& other) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

// The object must be held by a parent or a scene, as the search result is used unchecked. The
// caller must store the returned pointer, or the object is freed while its own method may still be
// running.
std::unique_ptr<SceneObject> SceneObject::DetachFromOwner() {
  auto& owner = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  owner.erase(it);
  runtime_->TreeChanged();
  parent_ = nullptr;
  scene_ = nullptr;
  transform.MarkStale();
  return self;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return;
  if (newParent && newParent->IsDescendantOf(*this)) {
    Log::Error("SetParent: " + newParent->name + " lies below " + name + "; the move was refused");
    return;
  }
  // Pose and scene are read before the detach, which clears parent_ and scene_; afterwards the old
  // world values could not be worked out.
  glm::vec3 worldPos = transform.Position();
  glm::quat worldRot = transform.Rotation();
  glm::vec3 worldScale = transform.LossyScale();
  Scene* oldScene = GetScene();
  std::unique_ptr<SceneObject> self = DetachFromOwner();
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    Scene* target = oldScene ? oldScene : runtime_->scenes.ActiveScene();
    scene_ = target;
    target->roots_.push_back(std::move(self));
  }
  transform.MarkStale();
  if (worldPositionStays) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    glm::vec3 parentScale = parent_ ? parent_->transform.LossyScale() : glm::vec3(1);
    // Turns the world scale into a local one per axis: 6 under a parent scale of 2 becomes 3. An
    // axis where the parent's scale is 0 is not divided.
    for (int i = 0; i < 3; ++i)
      if (parentScale[i] != 0) worldScale[i] /= parentScale[i];
    transform.SetLocalScale(worldScale);
  }
  std::vector<SceneObject*> changed;
  PropagateActive(ParentLive(), changed);
  runtime_->RunActivationHooks(changed);
}

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }
// An index beyond the number of siblings means last, because the search in SetSiblingIndex then
// runs to the end.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

int SceneObject::SiblingIndex() const {
  auto& owner = parent_ ? parent_->children_ : scene_->roots_;
  int index = 0;
  for (auto& p : owner) {
    if (p.get() == this) return index;
    if (!p->pendingDestroy_) ++index;
  }
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_ && !scene_) return;
  auto& owner = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [this](auto& p) { return p.get() == this; });
  // Taken out first, so the index refers to the list without this object: moving A to 1 in A, B, C
  // leaves B, C, stops at C and gives B, A, C.
  std::unique_ptr<SceneObject> self = std::move(*it);
  owner.erase(it);
  // Counted as SiblingIndex counts: siblings whose destruction is due are not there.
  auto at = owner.begin();
  // seen grows only on siblings that are not pending, and a negative index counts as 0.
  for (int seen = 0; at != owner.end(); ++at)
    if (!(*at)->pendingDestroy_ && seen++ == std::max(index, 0)) break;
  owner.insert(at, std::move(self));
  runtime_->TreeChanged();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<SceneObject*> changed;
  // Below an inactive parent only activeSelf_ changes; the new value takes effect once the parent
  // turns active.
  PropagateActive(ParentLive(), changed);
  runtime_->RunActivationHooks(changed);
}

bool SceneObject::IsPendingDestroy() const { return pendingDestroy_; }

// A root without a scene, such as one of a template being built, is not live, so its subtree stays
// inactive.
bool SceneObject::ParentLive() const {
  if (parent_) return parent_->activeInHierarchy_;
  return scene_ && scene_->live_;
}

void SceneObject::PropagateActive(bool parentLive, std::vector<SceneObject*>& changed) {
  bool now = activeSelf_ && parentLive && !pendingDestroy_;
  if (now == activeInHierarchy_) return;  // the subtree below cannot have changed either
  activeInHierarchy_ = now;
  runtime_->TreeChanged();
  RefreshComponentsLive();
  // Added before the descent, so a parent stands ahead of its children in the list.
  changed.push_back(this);
  for (auto& child : children_) child->PropagateActive(now, changed);
}

void SceneObject::RefreshComponentsLive() {
  for (auto& c : components_) c->RefreshLive();
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Owner and handle are set before the component joins the list, so hooks and lookups find it
  // fully attached.
  c->object_ = this;
  c->Track(runtime_->Slots());
  components_.push_back(std::move(component));
  runtime_->TreeChanged();
  // On an inactive object the hooks wait until PropagateActive collects the object.
  if (activeInHierarchy_)
    runtime_->RunActivationHooks({this});
  else
    c->RefreshLive();
}

namespace {
struct LayerTable {
  std::mutex mutex;
  std::vector<std::string> names{"Default"};
};
// Built on first use, so static initialisers elsewhere can name layers whatever order they run in.
LayerTable& LayerNames() {
  static LayerTable table;
  return table;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  auto& t = LayerNames();
  std::lock_guard lock(t.mutex);
  for (std::size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == name) return static_cast<int>(i);
  // An unknown name is given the next number, 1 for the first since "Default" holds 0, so a
  // misspelt name creates a layer rather than failing.
  t.names.emplace_back(name);
  return static_cast<int>(t.names.size() - 1);
}

// Returns a copy, because a reference could dangle when another thread adds a name after the lock
// is released. A number out of range gives an empty string.
std::string Layers::LayerToName(int layer) {
  auto& t = LayerNames();
  std::lock_guard lock(t.mutex);
  return layer >= 0 && layer < static_cast<int>(t.names.size()) ? t.names[layer] : std::string();
}

}  // namespace engine
