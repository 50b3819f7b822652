/*
 * Builds the shell's refusal texts and decodes single argument values out of a parsed JSON object.
 * Each decoder first looks up its key with find_key, which yields null for a missing key and for
 * arguments that are not an object, so a non-object argument set reads as if every key were
 * absent. Absent or null values give the default for optional kinds and a refusal for required
 * ones. A present value of the wrong kind is refused with a reason that names its JSON type and
 * the expected one. The caller wraps these reasons in invalid_argument_text.
 */
#include "lib/command_row.h"

#include <limits>

namespace velmora {

std::string unknown_command_text(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

std::string state_not_managed_text(std::string_view state, std::string_view command) {
  return "state `" + std::string(state) + "` of command `" + std::string(command) +
         "` is not managed";
}

std::string invalid_argument_text(std::string_view key, std::string_view command,
                                  std::string_view reason) {
  return "invalid argument `" + std::string(key) + "` of command `" + std::string(command) +
         "`: " + std::string(reason);
}

std::string no_body_text(std::string_view command) {
  return "command `" + std::string(command) + "` takes no request body";
}

namespace detail {
namespace {

// A string where an integer is wanted reads "invalid type: <type name>, expected a 64-bit
// integer", with the type name from json_type_name.
std::string wrong_type(const Json& v, const char* expected) {
  return std::string("invalid type: ") + json_type_name(v) + ", expected " + expected;
}

}  // namespace

std::string missing_key_reason(const char* key) {
  return std::string("missing required key ") + key;
}

const Json* find_key(const Json& args, const char* key) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(key);
  return it == args.end() ? nullptr : &*it;
}

std::expected<std::string, std::string> decode_text(Json& args, const char* key, bool required) {
  const Json* found = find_key(args, key);
  if (!found || found->is_null()) {
    // A required key that is present but null is refused as a wrong type, not as missing, so the
    // two cases give different reasons.
    if (required) {
      if (found) return std::unexpected(wrong_type(*found, "a string"));
      return std::unexpected(missing_key_reason(key));
    }
    // An absent optional text reaches the command as the empty string, which it cannot tell from a
    // sent "".
    return std::string();
  }
  if (!found->is_string()) return std::unexpected(wrong_type(*found, "a string"));
  // The dump text of an import can be 100 MiB: take it rather than copy it.
  return std::move(const_cast<Json*>(found)->get_ref<std::string&>());
}

std::expected<std::optional<int64_t>, std::string> decode_int(const Json& args, const char* key,
                                                              bool required) {
  const Json* found = find_key(args, key);
  if (!found || found->is_null()) {
    if (required) {
      if (found) return std::unexpected(wrong_type(*found, "a 64-bit integer"));
      return std::unexpected(missing_key_reason(key));
    }
    return std::optional<int64_t>();
  }
  // Signed integers are taken as they are; unsigned ones are checked next. Floating numbers, even
  // 1e2 in the tests, fall through to the type refusal.
  if (found->is_number_integer() && !found->is_number_unsigned()) {
    return std::optional<int64_t>(found->get<int64_t>());
  }
  if (found->is_number_unsigned()) {
    const uint64_t u = found->get<uint64_t>();
    // Values up to 9223372036854775807 fit; 9223372036854775808 is refused with its value quoted.
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      return std::optional<int64_t>(static_cast<int64_t>(u));
    }
    return std::unexpected(std::string("invalid value: integer ") + std::to_string(u) +
                           ", expected a 64-bit integer");
  }
  return std::unexpected(wrong_type(*found, "a 64-bit integer"));
}

std::expected<uint32_t, std::string> decode_u32(const Json& args, const char* key) {
  const Json* found = find_key(args, key);
  // Unlike the other decoders, null is not read as absent here: it falls through to the type
  // refusal.
  if (!found) return std::unexpected(missing_key_reason(key));
  if (found->is_number_unsigned()) {
    const uint64_t u = found->get<uint64_t>();
    if (u <= std::numeric_limits<uint32_t>::max()) return static_cast<uint32_t>(u);
    return std::unexpected(std::string("invalid value: integer ") + std::to_string(u) +
                           ", expected a 32-bit unsigned integer");
  }
  // A signed integer such as -1 is refused with its value quoted, as out of range rather than as
  // the wrong type.
  if (found->is_number_integer()) {
    return std::unexpected(std::string("invalid value: integer ") +
                           std::to_string(found->get<int64_t>()) +
                           ", expected a 32-bit unsigned integer");
  }
  return std::unexpected(wrong_type(*found, "a 32-bit unsigned integer"));
}

}  // namespace detail
}  // namespace velmora
