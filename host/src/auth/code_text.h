// The few Unicode text operations that access codes need: walking UTF-8 by
// code point, the White_Space property, and trimming or dropping white space.
//
// Texts reaching these functions are normally valid UTF-8 (they come from JSON);
// a stray byte that starts no valid sequence is taken as one character of its
// own, so nothing here ever fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The code point starting at `pos`, advancing `pos` past it. A malformed
// sequence yields U+FFFD and advances by one byte.
char32_t next_code_point(std::string_view text, size_t& pos);

// Number of code points (not bytes).
size_t count_code_points(std::string_view text);

// `text` without its leading and trailing White_Space characters.
std::string_view trim_white_space(std::string_view text);

// `text` with every White_Space character removed, wherever it stands.
std::string remove_white_space(std::string_view text);

}  // namespace velmora
