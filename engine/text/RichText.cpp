/*
 * Turns UTF-8 text into a flat list of items, each carrying a full copy of the style in force. One
 * Parser serves both entry points, and its flag decides whether '<' may start a tag. Each style
 * property has its own stack: opening tags push, closing tags pop, and adding an item reads the
 * four tops. A tag that is refused changes nothing, and its '<' is then read as an ordinary
 * character.
 */
#include "engine/text/RichText.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from s at i; moves i past it. Overlong forms, surrogates and cut sequences
// give U+FFFD and skip a single byte, so the rest of the text survives.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  int length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text must be caught before the continuation bytes are
  // read.
  if (i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E3 81 82 builds 0x3, then 0xC1, then 0x3042.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF decodes
  // to 0x2F, below 0x80, so it is refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

// Only a is folded to lower case, so b must already be lower case. Folding covers ASCII letters
// alone.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && EqualsIgnoreCase(s.substr(s.size() - suffix.size()), suffix);
}

struct Number {
  float value = 0;
  std::string_view unit;  // "", "px", "em" or "%"
};

// "12", "-4.0em", "72%", "+90", "3px"; anything else (spaces, two units, inf, nan) is rejected.
std::optional<Number> ParseNumber(std::string_view text) {
  // One matching pair of quotes is removed first, so "50%" in quotes still ends in its unit below.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  Number number;
  for (std::string_view unit : {"px", "em", "%"}) {
    if (EndsWith(text, unit)) {
      number.unit = unit;
      text.remove_suffix(unit.size());
      break;
    }
  }
  // from_chars does not accept a leading plus, so one is taken off here; a second one is refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number.value, std::chars_format::fixed);
  // The whole text must be consumed: in "1e3" fixed format stops at the e, and "5pxpx" still has a
  // unit left over. The finite check catches inf and nan, which from_chars does accept.
  if (error != std::errc{} || stop != end || !std::isfinite(number.value)) return std::nullopt;
  return number;
}

std::optional<RichText::Length> ToLength(const Number& number, bool allowPercent) {
  using Unit = RichText::Length::Unit;
  if (number.unit == "em") return RichText::Length{number.value, Unit::Em};
  if (number.unit == "%") {
    // Refusing the percentage makes the caller reject the whole tag, which then shows as text.
    if (!allowPercent) return std::nullopt;
    return RichText::Length{number.value, Unit::Percent};
  }
  return RichText::Length{number.value, Unit::Pixels};
}

class Parser {
 public:
  explicit Parser(bool markup) : markup_(markup) {}

  std::vector<RichText::Item> Run(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (markup_ && c == '<') {
        // A tag must close before another '<' or a line end. In "a<b<size=50%>" the first '<'
        // meets the second one and stays text, while the second opens a real tag.
        const size_t close = s.find_first_of("<>\n", i + 1);
        if (close != std::string_view::npos && s[close] == '>' && ApplyTag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      // Carriage returns are dropped, so CRLF gives a single line break.
      if (c == '\r') {
        ++i;
        continue;
      }
      if (c == '\n') {
        Add(RichText::Kind::LineBreak, 0);
        ++i;
        continue;
      }
      Add(RichText::Kind::Glyph, DecodeUtf8(s, i));
    }
    // The items are moved out, so a Parser is good for one run.
    return std::move(items_);
  }

 private:
  template <class T>
  struct Stack {
    T base;
    std::vector<T> opened;
    const T& Top() const { return opened.empty() ? base : opened.back(); }
    // A closing tag with nothing open is accepted and leaves the base value in force.
    void Pop() {
      if (!opened.empty()) opened.pop_back();
    }
  };

  RichText::Style Current() const {
    return RichText::Style{size_.Top(), cspace_.Top(), rotation_.Top(), lineHeight_.Top()};
  }

  void Add(RichText::Kind kind, char32_t codePoint, RichText::Length offset = {}) {
    items_.push_back(RichText::Item{kind, codePoint, offset, Current()});
  }

  // True when the tag was understood and applied; false leaves it to be shown as text.
  bool ApplyTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') {
      const std::string_view name = tag.substr(1);
      // Each name pops its own stack, so tags of different kinds may overlap without being
      // properly nested.
      if (EqualsIgnoreCase(name, "size")) {
        size_.Pop();
      } else if (EqualsIgnoreCase(name, "cspace")) {
        cspace_.Pop();
      } else if (EqualsIgnoreCase(name, "rotate")) {
        rotation_.Pop();
      } else if (EqualsIgnoreCase(name, "line-height")) {
        lineHeight_.Pop();
      } else {
        return false;
      }
      return true;
    }
    const size_t equals = tag.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = tag.substr(0, equals);
    const std::optional<Number> number = ParseNumber(tag.substr(equals + 1));
    if (!number) return false;

    if (EqualsIgnoreCase(name, "size")) {
      // Zero, negative and em sizes are refused before anything is pushed.
      if (number->value <= 0 || number->unit == "em") return false;
      const bool relative = number->unit == "%";
      // 72% is stored as the fraction 0.72, while a plain 24 stays as absolute pixels.
      size_.opened.push_back(RichText::Size{relative ? number->value / 100.0f : number->value, relative});
    } else if (EqualsIgnoreCase(name, "cspace")) {
      auto length = ToLength(*number, false);
      if (!length) return false;
      cspace_.opened.push_back(*length);
    } else if (EqualsIgnoreCase(name, "space")) {
      auto length = ToLength(*number, false);
      if (!length) return false;
      // This tag has no closing form: it emits an item at once and leaves the stacks alone.
      Add(RichText::Kind::Space, 0, *length);
    } else if (EqualsIgnoreCase(name, "rotate")) {
      if (!number->unit.empty()) return false;
      rotation_.opened.push_back(number->value);
    } else if (EqualsIgnoreCase(name, "line-height")) {
      auto length = ToLength(*number, true);
      if (!length) return false;
      lineHeight_.opened.push_back(*length);
    } else {
      return false;
    }
    return true;
  }

  bool markup_;
  std::vector<RichText::Item> items_;
  Stack<RichText::Size> size_;
  Stack<RichText::Length> cspace_;
  // The float base needs an explicit zero; the other base types initialise themselves.
  Stack<float> rotation_{0.0f, {}};
  Stack<std::optional<RichText::Length>> lineHeight_;
};

}  // namespace

RichText RichText::Parse(std::string_view utf8) {
  RichText text;
  text.items_ = Parser(true).Run(utf8);
  return text;
}

RichText RichText::Plain(std::string_view utf8) {
  RichText text;
  text.items_ = Parser(false).Run(utf8);
  return text;
}

std::u32string RichText::PlainText() const {
  std::u32string plain;
  for (const Item& item : items_) {
    // Space items add nothing, since they only move the pen.
    if (item.kind == Kind::Glyph) plain.push_back(item.codePoint);
    if (item.kind == Kind::LineBreak) plain.push_back(U'\n');
  }
  return plain;
}

}  // namespace engine
