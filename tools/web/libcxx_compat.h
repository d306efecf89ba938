#pragma once
// What Debian's emscripten libc++ lacks of C++20, included before every source of the web build:
// std::bit_cast, std::from_chars for floating point (integers only there), with from_chars' rules (no
// leading space or '+', no hex unless asked, "fixed" stops before an exponent, the C locale), on strtod,
// and the shortest round-trip std::to_chars of a float, on snprintf's %g.
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  string text(first, last);
  if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n')
    return {first, errc::invalid_argument};
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (format != chars_format::hex && text.size() > sign + 1 && text[sign] == '0' &&
      (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
    text.resize(sign + 1);  // only the "0" before the x is a number here
  if (format == chars_format::fixed) text = text.substr(0, text.find_first_of("eE"));
  errno = 0;
  char* end = nullptr;
  const double parsed = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  double wide = 0;
  from_chars_result result = from_chars(first, last, wide, format);
  if (result.ec == errc{}) value = static_cast<float>(wide);
  return result;
}

inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (strtof(text, nullptr) == value || digits == 9) break;
  }
  const size_t length = strlen(text);
  if (length > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  memcpy(first, text, length);
  return {first + length, errc{}};
}

}  // namespace std
