#pragma once
// The common text label: one string written into every rich-text label of its object, and a Japanese
// text of its own that replaces the scene's text when the game speaks Japanese.
#include <string>

#include "engine/core/Component.h"

class TextBase : public engine::Component {
 public:
  std::string jpText;

  /// The text of the first rich-text label on the object and its active descendants.
  std::string text() const;
  /// Writes the text into every rich-text label on the object and its active descendants.
  void text(const std::string& value);
  virtual void AnimStart() {}

  void Start() override;

  /// `n` with thousands separators and no decimals, as 12,345 (the "N0" format).
  static std::string FormatN0(long long n);
};
