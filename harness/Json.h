#pragma once
// A strict check that a text is one JSON value (RFC 8259), for the harnesses' analytics lines.
#include <string_view>

namespace harness {

bool IsJson(std::string_view text);

}  // namespace harness
