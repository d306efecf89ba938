#pragma once
// A fresh folder of its own for one test, removed with it. The name is unique to the process, so two test
// runs side by side (two build trees, or ctest -j) never share or remove each other's folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test_support {

class TempFolder {
 public:
  /// Named after the running test.
  TempFolder() : TempFolder(TestName()) {}
  /// `prefix` names what it is for (a parameterised test's name: its slashes become underscores).
  explicit TempFolder(std::string prefix) {
    for (char& c : prefix)
      if (c == '/') c = '_';
    std::string name = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(name.data())) path_ = name;
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder " << name;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Dir() const { return path_; }
  std::string Path() const { return path_.string(); }

 private:
  static std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string("sushi-") + info->test_suite_name() + "-" + info->name() : "sushi-test";
  }

  std::filesystem::path path_;
};

}  // namespace test_support
