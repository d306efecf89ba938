#pragma once
// Integer arithmetic that stops at the type's bounds instead of overflowing.
#include <limits>
#include <type_traits>

namespace engine {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out{};
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingMul(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out{};
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

/// `value` brought into the range of T.
template <class T, class U>
constexpr T SaturatingCast(U value) {
  if (value > static_cast<U>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (value < static_cast<U>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

}  // namespace engine
