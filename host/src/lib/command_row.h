// One row of the command table: a name and the code that decodes the request's
// arguments, runs the command and writes its answer.
//
// Rows are built with `db_command<&fn>(name, kinds...)` or
// `app_command<&fn>(name, kinds...)`. Each names one argument key and how it
// is decoded; arguments are decoded in order and the first refusal answers the
// request with the shell's decoding text, so the command never runs. The
// command's result is written as compact JSON through the record's `to_json`.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lib/app_handle.h"
#include "lib/command_error.h"
#include "lib/json.h"

namespace velmora {

struct DbState;

// What a command may be handed besides its arguments. `db` is null until the
// setup step has registered the database state.
struct CommandContext {
  DbState* db = nullptr;
  const AppHandle* app = nullptr;
};

// Resolved: the result's JSON text. Rejected: the text to reject with.
using Answer = std::expected<std::string, std::string>;

struct CommandRow {
  std::string_view name;
  std::function<Answer(CommandContext&, Json& args)> run;
  // The key of the first argument decoded, or null for a command without
  // arguments: an unreadable argument text is refused under this key.
  const char* first_key = nullptr;
  // The argument that a request body fills (see `BodyText`); empty for the
  // commands that take no body.
  std::string_view body_key = {};
};

// The shell's own texts (not the program's French messages).
std::string unknown_command_text(std::string_view command);
std::string state_not_managed_text(std::string_view state, std::string_view command);
std::string invalid_argument_text(std::string_view key, std::string_view command,
                                  std::string_view reason);
std::string no_body_text(std::string_view command);

// Argument kinds. Absent optional texts reach the command as the empty text.
struct RequiredText { const char* key; using type = std::string; };
struct OptionalText { const char* key; using type = std::string; };
struct RequiredInt { const char* key; using type = int64_t; };
struct OptionalInt { const char* key; using type = std::optional<int64_t>; };
struct UnsignedInt32 { const char* key; using type = uint32_t; };
// A required text that may also come as the request's body, a file's bytes
// as they are (a 100 MiB dump need not travel as JSON), which the command
// checks itself. Sent in the arguments, it is read like a required text.
struct BodyText { const char* key; using type = std::string; static constexpr bool from_body = true; };

// A record read by its own reader, which returns the record or the reader's
// reason (naming the record, as in "struct PatientInput: ...").
template <class R, std::expected<R, std::string> (*Reader)(const Json&)>
struct RecordArg {
  const char* key;
  using type = R;
  static constexpr bool is_record = true;
  static constexpr auto reader = Reader;
};

namespace detail {

// Reasons are the JSON reader's, in English.
std::expected<std::string, std::string> decode_text(Json& args, const char* key, bool required);
std::expected<std::optional<int64_t>, std::string> decode_int(const Json& args, const char* key,
                                                              bool required);
std::expected<uint32_t, std::string> decode_u32(const Json& args, const char* key);
const Json* find_key(const Json& args, const char* key);

inline std::expected<std::string, std::string> decode(Json& a, const RequiredText& s) {
  return decode_text(a, s.key, true);
}
inline std::expected<std::string, std::string> decode(Json& a, const OptionalText& s) {
  return decode_text(a, s.key, false);
}
inline std::expected<int64_t, std::string> decode(Json& a, const RequiredInt& s) {
  auto v = decode_int(a, s.key, true);
  if (!v) return std::unexpected(v.error());
  return **v;
}
inline std::expected<std::optional<int64_t>, std::string> decode(Json& a, const OptionalInt& s) {
  return decode_int(a, s.key, false);
}
inline std::expected<uint32_t, std::string> decode(Json& a, const UnsignedInt32& s) {
  return decode_u32(a, s.key);
}
inline std::expected<std::string, std::string> decode(Json& a, const BodyText& s) {
  return decode_text(a, s.key, true);
}

template <class... Kinds>
std::string_view body_key_of(const Kinds&... kinds) {
  std::string_view key;
  (
      [&] {
        if constexpr (requires { Kinds::from_body; }) key = kinds.key;
      }(),
      ...);
  return key;
}
std::string missing_key_reason(const char* key);

template <class R, std::expected<R, std::string> (*Reader)(const Json&)>
std::expected<R, std::string> decode_record(Json& a, const char* key) {
  const Json* value = find_key(a, key);
  if (!value) return std::unexpected(missing_key_reason(key));
  return Reader(*value);
}

template <class T>
Answer to_answer(Result<T>&& result) {
  if (!result) return std::unexpected(std::move(result.error().message));
  if constexpr (std::is_void_v<T>) {
    return std::string("null");
  } else {
    Json j = std::move(*result);
    return to_compact_text(j);
  }
}

template <class Call>
Answer decode_all(std::string_view, Json&, Call&& call, std::tuple<>) {
  return call();
}

template <class Call, class Kind, class... Rest>
Answer decode_all(std::string_view command, Json& args, Call&& call,
                  std::tuple<Kind, Rest...> kinds) {
  const Kind& kind = std::get<0>(kinds);
  std::expected<typename Kind::type, std::string> value = [&] {
    if constexpr (requires { Kind::is_record; }) {
      return decode_record<typename Kind::type, Kind::reader>(args, kind.key);
    } else {
      return decode(args, kind);
    }
  }();
  if (!value) return std::unexpected(invalid_argument_text(kind.key, command, value.error()));
  auto rest = std::apply([](const Kind&, const Rest&... r) { return std::tuple<Rest...>(r...); },
                         kinds);
  return decode_all(
      command, args,
      [&call, v = std::move(*value)](auto&&... later) mutable {
        return call(std::move(v), std::forward<decltype(later)>(later)...);
      },
      std::move(rest));
}

template <class... Kinds>
const char* first_key_of(const Kinds&... kinds) {
  const char* keys[] = {kinds.key..., nullptr};
  return keys[0];
}

}  // namespace detail

template <auto Fn, class... Kinds>
CommandRow db_command(std::string_view name, Kinds... kinds) {
  return CommandRow{name, [name, kinds...](CommandContext& ctx, Json& args) -> Answer {
                      if (!ctx.db) return std::unexpected(state_not_managed_text("db", name));
                      DbState& db = *ctx.db;
                      return detail::decode_all(
                          name, args,
                          [&db](auto&&... values) {
                            return detail::to_answer(Fn(db, std::move(values)...));
                          },
                          std::tuple<Kinds...>(kinds...));
                    },
                    detail::first_key_of(kinds...), detail::body_key_of(kinds...)};
}

template <auto Fn, class... Kinds>
CommandRow app_command(std::string_view name, Kinds... kinds) {
  return CommandRow{name, [name, kinds...](CommandContext& ctx, Json& args) -> Answer {
                      const AppHandle& app = *ctx.app;
                      return detail::decode_all(
                          name, args,
                          [&app](auto&&... values) {
                            return detail::to_answer(Fn(app, std::move(values)...));
                          },
                          std::tuple<Kinds...>(kinds...));
                    },
                    detail::first_key_of(kinds...), detail::body_key_of(kinds...)};
}

}  // namespace velmora
