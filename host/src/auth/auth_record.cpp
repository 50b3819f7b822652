/*
 * Turns the protection record into its JSON text and back. Reading parses the whole text with a
 * callback that flags a repeated key in the outer object. It then fills each field with a typed
 * reader in field order, stopping at the first key that is missing or of the wrong type. Only a
 * fully read record has its version and enabled state checked. Writing sets every key, writes
 * absent optionals as null, and turns the writer's exception into the error string.
 */
#include "auth/auth_record.h"

#include <limits>
#include <set>
#include <vector>

#include "lib/json.h"

namespace velmora {
namespace {

constexpr const char* kUnreadable =
    "Le fichier de protection est illisible. Contactez votre administrateur.";
constexpr const char* kUnsupportedVersion = "Version de protection non prise en charge.";

// Takes only whole non-negative JSON numbers. 7 and 0 pass. -1, 1.0 and 1e0 are not unsigned
// integers and fail, as does 4294967296, one past the largest uint32_t.
bool read_u32(const Json& object, const char* key, uint32_t& out) {
  const auto it = object.find(key);
  if (it == object.end()) return false;
  uint64_t value;
  if (it->is_number_unsigned()) {
    value = it->get<uint64_t>();
  } else if (it->is_number_integer() && it->get<int64_t>() == 0) {
    value = 0;  // "-0" is an integer too
  } else {
    return false;
  }
  if (value > std::numeric_limits<uint32_t>::max()) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// A string "true" or the number 1 is not a boolean here and fails.
bool read_bool(const Json& object, const char* key, bool& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool read_text(const Json& object, const char* key, std::string& out) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Absent and null both mean "not set".
bool read_optional_text(const Json& object, const char* key, std::optional<std::string>& out) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    out.reset();
    return true;
  }
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// The JSON reader would silently keep one of two equal keys; the file must
// not be ambiguous about which code or counter holds.
std::optional<Json> parse_without_duplicate_keys(std::string_view text) {
  // Holds one key set per object now open. Only keys of the outermost object are recorded, so
  // nested objects under unknown keys may repeat keys.
  std::vector<std::set<std::string>> open_objects;
  bool duplicate = false;
  Json::parser_callback_t check = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        open_objects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (open_objects.size() == 1 && !open_objects.back().insert(parsed.get<std::string>()).second) {
          duplicate = true;
        }
        break;
      default:
        break;
    }
    return true;
  };
  // With exceptions off, malformed text, a comment or anything but white space after the object
  // comes back as a discarded value instead of throwing.
  Json parsed = Json::parse(text.begin(), text.end(), check, /*allow_exceptions=*/false,
                            /*ignore_comments=*/false);
  if (parsed.is_discarded() || duplicate) return std::nullopt;
  return parsed;
}

}  // namespace

std::expected<std::string, std::string> AuthRecord::to_json() const {
  Json j = Json::object();
  j["version"] = version;
  j["enabled"] = enabled;
  j["method"] = optional_json(method);
  j["hash"] = optional_json(hash);
  j["failedAttempts"] = failed_attempts;
  j["lockedUntil"] = optional_json(locked_until);
  j["autoLockMinutes"] = auto_lock_minutes;
  j["updatedAt"] = updated_at;
  try {
    // The strict handler throws on a string that is not valid UTF-8, and that exception becomes
    // the error string.
    return j.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::strict);
  } catch (const Json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

Result<AuthRecord> parse_auth_record(std::string_view text) {
  const std::optional<Json> parsed = parse_without_duplicate_keys(text);
  // Empty text, an array or any other non-object is unreadable.
  if (!parsed || !parsed->is_object()) return fail(kUnreadable);
  const Json& object = *parsed;
  AuthRecord record;
  const bool ok = read_u32(object, "version", record.version) &&
                  read_bool(object, "enabled", record.enabled) &&
                  read_optional_text(object, "method", record.method) &&
                  read_optional_text(object, "hash", record.hash) &&
                  read_u32(object, "failedAttempts", record.failed_attempts) &&
                  read_optional_text(object, "lockedUntil", record.locked_until) &&
                  read_u32(object, "autoLockMinutes", record.auto_lock_minutes) &&
                  read_text(object, "updatedAt", record.updated_at);
  if (!ok) return fail(kUnreadable);
  // Checked only after every field has read. A version-2 file missing a key reports unreadable,
  // while a complete one reports the unsupported version.
  if (record.version != kAuthFileVersion) return fail(kUnsupportedVersion);
  // A record that says the protection is on but holds nothing to check a
  // code against is damaged, not switched off: taking it as off would open
  // the application to anyone.
  if (record.enabled && (!record.method || !record.hash || record.hash->empty())) {
    return fail(kUnreadable);
  }
  return record;
}

}  // namespace velmora
