/*
 * Checks JSON by recursive descent, without building any values. The parser's methods share one
 * position in the text and move it forward as they match; a false result ends the whole check, so
 * nothing is rewound.
 */
#include "harness/Json.h"

#include <cstring>

namespace harness {
namespace {

struct Parser {
  std::string_view s;
  std::size_t i = 0;
  int depth = 0;

  // strchr also matches the terminator of its list, so a zero byte would pass as a blank; the
  // extra test on the character prevents that, here and in String.
  void Space() {
    while (i < s.size() && std::strchr(" \t\r\n", s[i]) && s[i]) ++i;
  }
  bool Eat(char c) {
    Space();
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  bool Literal(std::string_view word) {
    if (s.substr(i, word.size()) != word) return false;
    i += word.size();
    return true;
  }
  bool String() {
    if (!Eat('"')) return false;
    while (i < s.size()) {
      // Unsigned, so that bytes from 0x80 up are not taken for negative values and refused as
      // control characters.
      unsigned char c = s[i++];
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (i >= s.size()) return false;
      char e = s[i++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k, ++i)
          if (i >= s.size() || !std::strchr("0123456789abcdefABCDEF", s[i]) || !s[i]) return false;
      } else if (!std::strchr("\"\\/bfnrt", e) || !e) {
        return false;
      }
    }
    return false;
  }
  bool Digits() {
    std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > start;
  }
  bool Number() {
    if (i < s.size() && s[i] == '-') ++i;
    // A leading zero ends the integer part: in 01 the parser stops after the 0, and the leftover 1
    // makes the text fail.
    if (i < s.size() && s[i] == '0')
      ++i;
    else if (!Digits())
      return false;
    if (i < s.size() && s[i] == '.' && (++i, !Digits())) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      if (!Digits()) return false;
    }
    return true;
  }
  bool Value() {
    // Bounds the recursion. Scalars count as a level too, so 63 arrays around a number pass and 64
    // fail.
    if (++depth > 64) return false;
    Space();
    if (i >= s.size()) return false;
    bool ok = false;
    switch (s[i]) {
      case '{':
        ++i;
        if (Eat('}')) {
          ok = true;
          break;
        }
        do {
          Space();
          if (!String() || !Eat(':') || !Value()) return false;
        } while (Eat(','));
        ok = Eat('}');
        break;
      case '[':
        ++i;
        if (Eat(']')) {
          ok = true;
          break;
        }
        // A comma demands another value, so [1,] fails at the bracket.
        do {
          if (!Value()) return false;
        } while (Eat(','));
        ok = Eat(']');
        break;
      case '"':
        ok = String();
        break;
      case 't':
        ok = Literal("true");
        break;
      case 'f':
        ok = Literal("false");
        break;
      case 'n':
        ok = Literal("null");
        break;
      default:
        ok = Number();
    }
    --depth;
    return ok;
  }
};

}  // namespace

bool IsJson(std::string_view text) {
  Parser p{text};
  if (!p.Value()) return false;
  p.Space();
  // Anything but whitespace after the first value fails, so two objects on one line are refused.
  return p.i == text.size();
}

}  // namespace harness
