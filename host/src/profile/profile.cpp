#include "profile/profile.h"

#include "lib/json_parse.h"
#include "lib/json_record_reader.h"

namespace velmora {

void to_json(Json& j, const Profile& p) {
  j = Json::object();
  write_fields(j, p, kProfileFields);
}

std::expected<Profile, std::string> read_profile(const Json& value) {
  RecordReader r(value, "Profile", kProfileFields.size(), 0);
  Profile p;
  // Every key may be left out and keeps its default; `logo` null keeps it
  // absent, as its default is.
  read_fields(r, p, kProfileFields, AbsentField::kKeepsItsValue);
  if (r.error()) return std::unexpected(*r.error());
  return p;
}

std::expected<Profile, std::string> read_profile_text(std::string_view text) {
  // The argument reader already refuses two equal keys, a byte-order mark and
  // anything after the value.
  std::expected<Json, std::string> value = parse_json_arguments(text);
  if (!value) return std::unexpected("struct Profile: " + value.error());
  // Only a command argument may give the profile as an array of its values;
  // the stored text is always written as an object.
  if (!value->is_object()) {
    return std::unexpected(std::string("struct Profile: invalid type: ") +
                           json_type_name(*value) + ", expected an object");
  }
  return read_profile(*value);
}

}  // namespace velmora
