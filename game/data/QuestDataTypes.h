#pragma once
// The quest enumeration, in a base of QuestData so that the quest row can use it without the table;
// the game spells it QuestData::QuestType.
#include "engine/EnumReflect.h"

class QuestDataTypes {
 public:
  /// What completing the quest grants: a kind of sushi or a stage.
  ENGINE_NESTED_ENUM(QuestType, Menu, Stage)
};
