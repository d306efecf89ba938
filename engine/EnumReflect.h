#pragma once
// Reflection for the game's enumerations: declare them with ENGINE_ENUM and ask Enum<T> for
// member counts and names, with no switch written per enumeration.
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Member names and values of one enumeration, parsed once from its declaration text.
class EnumInfo {
 public:
  EnumInfo(std::string_view typeName, std::string_view members) : typeName_(typeName) {
    long next = 0;
    std::size_t pos = 0;
    while (pos <= members.size()) {
      std::size_t comma = members.find(',', pos);
      if (comma == std::string_view::npos) comma = members.size();
      std::string_view item = Trim(members.substr(pos, comma - pos));
      pos = comma + 1;
      if (item.empty()) continue;
      std::size_t eq = item.find('=');
      std::string_view name = Trim(item.substr(0, eq));
      if (eq != std::string_view::npos) {
        std::string_view num = Trim(item.substr(eq + 1));
        std::from_chars(num.data(), num.data() + num.size(), next);
      }
      names_.emplace_back(name);
      values_.push_back(next++);
    }
  }

  std::string_view TypeName() const { return typeName_; }
  int Count() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& Names() const { return names_; }
  const std::vector<long>& Values() const { return values_; }

  std::optional<long> ValueOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return values_[i];
    return std::nullopt;
  }
  std::string_view NameOf(long value) const {
    for (std::size_t i = 0; i < values_.size(); ++i)
      if (values_[i] == value) return names_[i];
    return {};
  }
  bool HasValue(long value) const { return !NameOf(value).empty(); }

 private:
  static std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
  }

  std::string_view typeName_;
  std::vector<std::string> names_;
  std::vector<long> values_;
};

/// Typed access to the reflection of an ENGINE_ENUM enumeration (found by argument-dependent lookup).
template <class T>
struct Enum {
  static const EnumInfo& Info() { return EnumInfoOf(T{}); }
  static int Count() { return Info().Count(); }
  static std::string_view Name(T value) { return Info().NameOf(static_cast<long>(value)); }
  static std::optional<T> Parse(std::string_view name) {
    auto v = Info().ValueOf(name);
    return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
  }
  static bool IsMember(long value) { return Info().HasValue(value); }
  static std::vector<T> Members() {
    std::vector<T> out;
    for (long v : Info().Values()) out.push_back(static_cast<T>(v));
    return out;
  }
};

}  // namespace engine

/// Declares `enum class Name { members }` with reflection; usable at namespace scope.
#define ENGINE_ENUM(Name, ...)                                 \
  enum class Name { __VA_ARGS__ };                             \
  inline const ::engine::EnumInfo& EnumInfoOf(Name) {          \
    static const ::engine::EnumInfo info(#Name, #__VA_ARGS__); \
    return info;                                               \
  }

/// The same inside a class body: the enumeration is nested in the class.
#define ENGINE_NESTED_ENUM(Name, ...)                          \
  enum class Name { __VA_ARGS__ };                             \
  friend const ::engine::EnumInfo& EnumInfoOf(Name) {          \
    static const ::engine::EnumInfo info(#Name, #__VA_ARGS__); \
    return info;                                               \
  }
