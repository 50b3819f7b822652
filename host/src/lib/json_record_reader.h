// Reading a record argument field by field: the record is a JSON object read by
// key (keys it does not name are ignored) or an array of its values in field
// order.
//
// Each read gives the field's value, or a placeholder once something was
// refused; the first refusal is kept and reported by `error`, so a reader reads
// every field in a row and checks once. Every reason begins with
// "struct <Record>: ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lib/json.h"

namespace velmora {

class RecordReader {
 public:
  // An array must hold from `min_values` to `field_count` values; fields past
  // its end count as absent. `value` must outlive the reader.
  RecordReader(const Json& value, const char* record, size_t field_count, size_t min_values);
  RecordReader(const Json& value, const char* record, size_t field_count)
      : RecordReader(value, record, field_count, field_count) {}

  // A string; absent or anything else (null included) is refused.
  std::string text(size_t index, const char* key);
  // A string, or absent; null and other types are refused.
  std::optional<std::string> text_if_present(size_t index, const char* key);
  // A string, null or absent (the last two give std::nullopt).
  std::optional<std::string> nullable_text(size_t index, const char* key);
  // Any JSON number, null or absent (the last two give std::nullopt).
  std::optional<double> nullable_number(size_t index, const char* key);
  // true or false, or absent; null and other types are refused.
  std::optional<bool> flag_if_present(size_t index, const char* key);
  // A whole number in the signed 64-bit range; absent, null, a fraction or an
  // exponent are refused.
  int64_t integer(size_t index, const char* key);
  // As `integer`, but null or absent give std::nullopt.
  std::optional<int64_t> nullable_integer(size_t index, const char* key);
  // An array, whose elements the caller reads; absent and anything else are
  // refused (the result is then null).
  const Json* array(size_t index, const char* key);

  // The first refusal, if any.
  const std::optional<std::string>& error() const { return error_; }

 private:
  const Json* find(size_t index, const char* key) const;
  void refuse(std::string reason);
  void wrong_type(const Json& found, const char* key, const char* expected);
  std::optional<int64_t> whole_number(const Json& found, const char* key, const char* expected);

  const Json& value_;
  std::string record_;
  std::optional<std::string> error_;
};

}  // namespace velmora
