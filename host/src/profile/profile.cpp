#include "profile/profile.h"

#include "lib/json_parse.h"
#include "lib/record_reader.h"

namespace velmora {
namespace {

constexpr const char* kKeys[] = {"doctorName", "specialty",  "clinic",     "address",
                                 "phone",      "email",      "license",    "logo",
                                 "footer",     "paperSize",  "accentColor", "showPrices",
                                 "defaultInstructions"};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

void take(std::string& field, std::optional<std::string> given) {
  if (given) field = std::move(*given);
}

}  // namespace

void to_json(Json& j, const Profile& p) {
  j = Json::object();
  j["doctorName"] = p.doctor_name;
  j["specialty"] = p.specialty;
  j["clinic"] = p.clinic;
  j["address"] = p.address;
  j["phone"] = p.phone;
  j["email"] = p.email;
  j["license"] = p.license;
  j["logo"] = optional_json(p.logo);
  j["footer"] = p.footer;
  j["paperSize"] = p.paper_size;
  j["accentColor"] = p.accent_color;
  j["showPrices"] = p.show_prices;
  j["defaultInstructions"] = p.default_instructions;
}

std::expected<Profile, std::string> read_profile(const Json& value) {
  RecordReader r(value, "Profile", kKeyCount, 0);
  Profile p;
  take(p.doctor_name, r.text_if_present(0, kKeys[0]));
  take(p.specialty, r.text_if_present(1, kKeys[1]));
  take(p.clinic, r.text_if_present(2, kKeys[2]));
  take(p.address, r.text_if_present(3, kKeys[3]));
  take(p.phone, r.text_if_present(4, kKeys[4]));
  take(p.email, r.text_if_present(5, kKeys[5]));
  take(p.license, r.text_if_present(6, kKeys[6]));
  p.logo = r.nullable_text(7, kKeys[7]);
  take(p.footer, r.text_if_present(8, kKeys[8]));
  take(p.paper_size, r.text_if_present(9, kKeys[9]));
  take(p.accent_color, r.text_if_present(10, kKeys[10]));
  if (auto flag = r.flag_if_present(11, kKeys[11])) p.show_prices = *flag;
  take(p.default_instructions, r.text_if_present(12, kKeys[12]));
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
