#include "game/play/ControlSequence.h"

#include "game/play/TextBase.h"

namespace {

TextBase* TextAt(const std::vector<engine::Ref<TextBase>>& texts, ControlSequence::TextType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < texts.size() ? texts[index].Get() : nullptr;
}

}  // namespace

TextBase* ControlSequence::scoreText() const { return TextAt(textArray, TextType::Score); }
TextBase* ControlSequence::timeText() const { return TextAt(textArray, TextType::Time); }
TextBase* ControlSequence::questText() const { return TextAt(textArray, TextType::Quest); }
TextBase* ControlSequence::scoreTitleText() const { return TextAt(textArray, TextType::ScoreTitle); }
