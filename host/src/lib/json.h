// The one JSON type of the host. Ordered, so that an object's keys come out in
// the order its writer inserted them: every record is written in the order its
// fields are listed.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

using Json = nlohmann::ordered_json;

// Compact text (no white space between tokens), UTF-8 kept as it is; a byte
// sequence that is not UTF-8 is replaced rather than aborting the answer.
inline std::string to_compact_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace velmora
