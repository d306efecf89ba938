#pragma once
// Every test fails on an error line in the log that it did not announce with ExpectLogError.
#include <string>

namespace testing_support {

/// Allows error lines containing `fragment` in the current test, and requires at least one.
void ExpectLogError(const std::string& fragment);

}  // namespace testing_support
