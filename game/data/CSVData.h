#pragma once
// A table component: reads its text asset once before its first frame into rows kept by key,
// in the order in which the keys first occur.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/EnumReflect.h"
#include "engine/Log.h"
#include "engine/core/Component.h"
#include "game/data/CSVDataCell.h"

template <class T1, class T2>
class CSVData : public engine::Component {
 public:
  std::shared_ptr<engine::TextAsset> fileData;

  /// The row stored under `key`; throws std::out_of_range, naming the key, when no row has it.
  T2& GetData(T1 key) const {
    if (std::shared_ptr<T2> row = Find(key)) return *row;
    throw std::out_of_range(TypeName() + ": no row for the key " + KeyName(key));
  }
  /// The shared row stored under `key`, or null when no row has it.
  std::shared_ptr<T2> Find(T1 key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : dataForDic[it->second].second;
  }
  bool HasData(T1 key) const { return index_.count(key) > 0; }
  /// How an error names a key: an enumeration member by its name, anything else by its number.
  static std::string KeyName(T1 key) {
    if constexpr (std::is_enum_v<T1>) {
      const std::string_view name = engine::Enum<T1>::Name(key);
      if (!name.empty()) return std::string(name);
    }
    return std::to_string(static_cast<long>(key));
  }
  /// Rows in key order of first occurrence.
  const std::vector<std::pair<T1, std::shared_ptr<T2>>>& Rows() const { return dataForDic; }
  int Count() const { return static_cast<int>(dataForDic.size()); }
  /// True once every row was read.
  bool IsComplete() const { return complete_; }

  void Start() override { ReadData(); }

 protected:
  // Rows by key, kept in first-occurrence order; records are shared so callers may hold them.
  std::vector<std::pair<T1, std::shared_ptr<T2>>> dataForDic;

  void ReadData() {
    if (!fileData) {
      engine::Log::Error(TypeName() + ": the table has no text to read");
      return;
    }
    std::vector<std::string> lines = SplitLines(fileData->text);
    for (std::size_t i = 2; i < lines.size(); ++i) {
      auto row = std::make_shared<T2>();
      try {
        row->ReadString(lines[i]);
      } catch (const CellError& e) {
        engine::Log::Error(TypeName() + ": " + fileData->path + " line " + std::to_string(i + 1) + ": " +
                           e.what());
        return;
      }
      T1 key = row->GetKey();
      auto it = index_.find(key);
      if (it != index_.end()) {
        dataForDic[it->second].second = std::move(row);
      } else {
        index_.emplace(key, dataForDic.size());
        dataForDic.emplace_back(key, std::move(row));
      }
    }
    complete_ = true;
    engine::Log::Info(TypeName() + ": ReadDone," + std::to_string(dataForDic.size()));
  }

  /// Lines end at LF, CR or CR LF; a break at the very end starts no further line.
  static std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (c == '\r' || c == '\n') {
        lines.push_back(std::move(current));
        current.clear();
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        current += c;
      }
    }
    if (!current.empty()) lines.push_back(std::move(current));
    return lines;
  }

 private:
  struct KeyHash {
    std::size_t operator()(T1 k) const { return std::hash<long>()(static_cast<long>(k)); }
  };
  std::unordered_map<T1, std::size_t, KeyHash> index_;
  bool complete_ = false;
};
