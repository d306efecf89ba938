/*
 * Finds states and parameters by a linear search over their names; StateGraphBuilder uses it both
 * to turn names into indices and to refuse duplicates.
 */
#include "engine/anim/StateGraph.h"

namespace engine {

int StateGraph::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int StateGraph::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
