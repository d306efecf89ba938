#pragma once
// A table row: parses one line of a comma-separated table and names the key it is stored under.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/EnumReflect.h"

/// Why a row could not be read; the table reports it with its file and line.
class CellError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The cell parsers every row type uses.
class CSVCellParsers {
 protected:
  /// Cells split at every comma; no quoting, no trimming.
  static std::vector<std::string> Split(const std::string& line);
  /// Fails the row unless it has at least `count` cells.
  static void RequireCells(const std::vector<std::string>& cells, std::size_t count);
  /// 0 for an empty cell, else a decimal integer with at most one sign; white space around it is allowed.
  static int GetIntType(const std::string& s);
  /// 0 for an empty cell, else a decimal number with a point and at most one sign.
  static float GetFloatType(const std::string& s);
  /// The member numbered 0 for an empty cell, else the member the cell names (exact case) or numbers
  /// (the number alone, unpadded).
  template <class T>
  static T GetType(const std::string& s) {
    if (s.empty()) return static_cast<T>(0);
    if (auto member = engine::Enum<T>::Parse(s)) return *member;
    int number = 0;
    if (!IsMemberNumber(s, number) || !engine::Enum<T>::IsMember(number))
      throw CellError("\"" + s + "\" is no member of " + std::string(engine::Enum<T>::Info().TypeName()));
    return static_cast<T>(number);
  }

 private:
  /// A member's number as the whole cell: an integer with no white space around it.
  static bool IsMemberNumber(const std::string& s, int& number);
};

template <class T1>
class CSVDataCell : public CSVCellParsers {
 public:
  virtual ~CSVDataCell() = default;
  /// Fills the record from one line; throws CellError when the line cannot be read.
  virtual void ReadString(const std::string& line) = 0;
  virtual T1 GetKey() const = 0;
};
