// Rich-text markup through the parser and the layout, with the layout's options taken from the input's
// first bytes. One font library for the whole run, as a game has.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/text/FontLibrary.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::FontLibrary fonts;
  static engine::TextLayout layout(fonts);
  if (size < 4) return 0;
  engine::TextLayout::Options options;
  options.fontSize = 1 + data[0] % 128;
  options.width = data[1] < 32 ? 0 : data[1] * 4.0f;
  options.height = data[2] < 32 ? 0 : data[2] * 2.0f;
  options.wordWrap = data[3] & 1;
  options.autoShrink = data[3] & 2;
  options.horizontal = static_cast<engine::TextLayout::HorizontalAlign>((data[3] >> 2) % 3);
  options.vertical = static_cast<engine::TextLayout::VerticalAlign>((data[3] >> 4) % 3);
  options.lineSpacing = (data[3] & 64) ? -20 : 10;
  const std::string_view markup(reinterpret_cast<const char*>(data + 4), size - 4);
  const engine::RichText text = engine::RichText::Parse(markup);
  (void)text.PlainText();
  (void)engine::RichText::Plain(markup);
  const engine::TextLayout::Result result = layout.Layout(text, options);
  for (const auto& glyph : result.glyphs)
    if (std::isnan(glyph.x) || std::isnan(glyph.y) || glyph.pixelSize < 0) std::abort();
  return 0;
}
