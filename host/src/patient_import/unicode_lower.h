// Full Unicode lower-casing of UTF-8 text, as the legacy import compares names.
//
// Every code point takes its lower-case form from the Unicode database (U+0130
// becomes "i" and U+0307; a capital sigma that ends a word becomes the final
// sigma). Bytes that are not UTF-8 are kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The lower-case form of `text`.
std::string unicode_lower(std::string_view text);

// Appends the lower-case form of `text` to `out`.
void append_unicode_lower(std::string_view text, std::string& out);

}  // namespace velmora
