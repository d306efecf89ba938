/*
 * Reads and writes the label on its own object, replaces the scene's text with the Japanese one at
 * start, and formats numbers with thousands separators.
 */
#include "game/play/TextBase.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/MyDebug.h"

std::string TextBase::text() const { return engine::GetLabelText(Object()); }

void TextBase::text(const std::string& value) { engine::SetLabelText(Object(), value); }

void TextBase::Start() {
  // An empty jpText means there is no translation, and the scene's text stays.
  if (!jpText.empty() && MyDebug::IsJapanese(Rt())) text(jpText);
}

std::string TextBase::FormatN0(long long n) {
  // Through unsigned, so that the most negative value has a magnitude too.
  unsigned long long magnitude =
      n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, giving 1,234,567. The test on i keeps 123456 from starting with a
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}
