#pragma once
// A folder object that groups others: it can hide at start, keep at most `max` children, and empty itself.
#include "engine/EnumReflect.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class ControlSequence;

class FolderControl : public engine::Component {
 public:
  ENGINE_NESTED_ENUM(FolderType, List, Layout, ListOther, Info, Lane, RemoveTemporary, Max)

  FolderType type = FolderType::Max;
  int max = 0;
  bool hideWithStart = false;
  engine::Ref<ControlSequence> controlSequence;

  void Start() override;
  void Update() override;
  void DestroyAllChild();
};
