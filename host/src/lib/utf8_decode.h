// UTF-8 bytes received from outside, read or checked as the web page reads
// them.
//
// `decode_utf8_as_page` gives the text that the page would have made of the
// bytes: a leading byte-order mark is dropped and every malformed sequence
// becomes one U+FFFD per maximal subpart (the web platform's UTF-8 decoder).
// Well-formed text comes back unchanged, without a copy.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

std::string decode_utf8_as_page(std::string bytes);

// True when `bytes` hold no malformed UTF-8 sequence (no overlong form, no
// surrogate, nothing above U+10FFFF, no cut sequence).
bool is_well_formed_utf8(std::string_view bytes);

}  // namespace velmora
