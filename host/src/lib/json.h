// The one JSON type of the host. Ordered, so that an object's keys come out in
// the order its writer inserted them: every record is written in the order its
// fields are listed.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

using Json = nlohmann::ordered_json;

// Compact text (no white space between tokens), UTF-8 kept as it is; a byte
// sequence that is not UTF-8 is replaced rather than aborting the answer.
// Numbers come out the same whatever the process locale.
inline std::string to_compact_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The text, or null when it is absent.
inline Json optional_json(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

// The kind of `v` as a refusal names it: "null", "a string", "an integer" ...
inline const char* json_type_name(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a floating-point number";
    default: return "an unreadable value";
  }
}

}  // namespace velmora
