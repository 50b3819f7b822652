// The Unicode White_Space property, by which the host trims and drops the
// white space of typed texts (names, searches, access codes).
#pragma once

namespace velmora {

// True for the code points with the White_Space property.
bool is_white_space(char32_t c);

}  // namespace velmora
