/*
 * Reads a record argument either by key from a JSON object or by position from a JSON array, and
 * keeps only the first refusal in error_. The constructor checks the shape and the array length
 * once. Every getter then goes through find, which answers absent after any refusal, so later
 * reads neither look anything up nor replace the first reason. The required getters (text,
 * integer, array) turn absence into a refusal and return an empty or zero placeholder, while the
 * others give std::nullopt. integer and nullable_integer share whole_number for the signed 64-bit
 * range check.
 */
#include "lib/json_record_reader.h"

#include <limits>

namespace velmora {
RecordReader::RecordReader(const Json& value, const char* record, size_t field_count,
                           size_t min_values)
    : value_(value), record_(record) {
  // An object passes with whatever keys it holds; any field it lacks is judged later by the getter
  // that reads it.
  if (value.is_object()) return;
  if (!value.is_array()) {
    refuse(std::string("invalid type: ") + json_type_name(value) + ", expected an object or an array");
    return;
  }
  // With field_count 4 and min_values 2, an array of 3 values passes, and one of 5 gives "invalid
  // length 5, expected 2 to 4 values"; when both are 4, the message says only "4".
  if (value.size() < min_values || value.size() > field_count) {
    std::string expected = min_values == field_count
                               ? std::to_string(field_count)
                               : std::to_string(min_values) + " to " + std::to_string(field_count);
    refuse("invalid length " + std::to_string(value.size()) + ", expected " + expected +
           " values");
  }
}

const Json* RecordReader::find(size_t index, const char* key) const {
  // After a refusal, every lookup answers absent, so the optional getters return std::nullopt
  // without adding a second refusal.
  if (error_) return nullptr;
  if (value_.is_object()) {
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  // Positions past the array's end count as absent, which lets a short array within min_values
  // leave its trailing optional fields out.
  return index < value_.size() ? &value_[index] : nullptr;
}

void RecordReader::refuse(std::string reason) {
  if (!error_) error_ = "struct " + record_ + ": " + reason;
}

void RecordReader::wrong_type(const Json& found, const char* key, const char* expected) {
  refuse(std::string("invalid type: ") + json_type_name(found) + ", expected " + expected +
         " for field `" + key + "`");
}

std::string RecordReader::text(size_t index, const char* key) {
  const Json* found = find(index, key);
  // The error is checked before absence, so a reader that was already refused does not go on to
  // report a missing field.
  if (error_) return {};
  if (!found) {
    refuse(std::string("missing field `") + key + "`");
    return {};
  }
  if (!found->is_string()) {
    wrong_type(*found, key, "a string");
    return {};
  }
  return found->get<std::string>();
}

std::optional<std::string> RecordReader::text_if_present(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (!found) return std::nullopt;
  if (!found->is_string()) {
    wrong_type(*found, key, "a string");
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<std::string> RecordReader::nullable_text(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (!found || found->is_null()) return std::nullopt;
  if (!found->is_string()) {
    wrong_type(*found, key, "a string or null");
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<double> RecordReader::nullable_number(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (!found || found->is_null()) return std::nullopt;
  if (!found->is_number()) {
    wrong_type(*found, key, "a number or null");
    return std::nullopt;
  }
  return found->get<double>();
}

std::optional<bool> RecordReader::flag_if_present(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (!found) return std::nullopt;
  if (!found->is_boolean()) {
    wrong_type(*found, key, "a boolean");
    return std::nullopt;
  }
  return found->get<bool>();
}

std::optional<int64_t> RecordReader::whole_number(const Json& found, const char* key,
                                                  const char* expected) {
  // A value held as unsigned above INT64_MAX, such as 9223372036854775808, is refused as out of
  // range instead of wrapping to a negative number.
  if (found.is_number_unsigned()) {
    const uint64_t u = found.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return static_cast<int64_t>(u);
    }
    refuse("invalid value: integer " + std::to_string(u) + ", expected " + expected +
           " for field `" + key + "`");
    return std::nullopt;
  }
  // A number with a fraction fails is_number_integer, so it gets a type refusal rather than a
  // range refusal.
  if (!found.is_number_integer()) {
    wrong_type(found, key, expected);
    return std::nullopt;
  }
  return found.get<int64_t>();
}

std::optional<int64_t> RecordReader::nullable_integer(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (!found || found->is_null()) return std::nullopt;
  return whole_number(*found, key, "a 64-bit integer or null");
}

int64_t RecordReader::integer(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (error_) return 0;
  if (!found) {
    refuse(std::string("missing field `") + key + "`");
    return 0;
  }
  // A refused value gives 0, which callers must not use before they check error().
  return whole_number(*found, key, "a 64-bit integer").value_or(0);
}

const Json* RecordReader::array(size_t index, const char* key) {
  const Json* found = find(index, key);
  if (error_) return nullptr;
  if (!found) {
    refuse(std::string("missing field `") + key + "`");
    return nullptr;
  }
  if (!found->is_array()) {
    wrong_type(*found, key, "an array");
    return nullptr;
  }
  return found;
}

}  // namespace velmora
