// Reading the JSON argument text of a command request.
//
// The import commands receive whole dump files (up to 100 MiB) as one JSON
// string, so strings are scanned in long runs and copied once. Accepts exactly
// RFC 8259 JSON: UTF-8 text, no comments, no trailing commas; numbers become
// signed, unsigned or floating values as the general reader makes them; of two
// equal keys in one object the last one stands.
#pragma once

#include <optional>
#include <string_view>

#include "lib/json.h"

namespace velmora {

// The value of `text`, or std::nullopt when it is not one well-formed JSON value.
std::optional<Json> parse_json_arguments(std::string_view text);

}  // namespace velmora
