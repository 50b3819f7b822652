// Reading the JSON argument text of a command request.
//
// Strings are scanned in long runs and copied once, so that a long text (a
// note, a pasted prescription) costs little more than its copy. Accepts exactly
// RFC 8259 JSON: UTF-8 text, no comments, no trailing commas; numbers become
// signed, unsigned or floating values as the general reader makes them, read the
// same whatever the process locale. Refuses what the general reader would let
// through: two equal keys in one object (at any depth) and a number beyond the
// range of a double (one below it reads as zero).
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "lib/json.h"

namespace velmora {

// The value of `text`, or why it is not one well-formed JSON value: a French
// sentence beginning "Texte JSON illisible".
std::expected<Json, std::string> parse_json_arguments(std::string_view text);

}  // namespace velmora
