// How every command fails: one text, shown to the user unchanged.
//
// A command answers std::expected<T, CommandError>. The text is either a French
// sentence of the program, a French lead-in followed by an underlying error's
// text, or the database's own message. There are no error codes.
#pragma once

#include <expected>
#include <string>
#include <utility>

namespace velmora {

struct CommandError {
  std::string message;

  CommandError() = default;
  explicit CommandError(std::string text) : message(std::move(text)) {}
};

template <class T>
using Result = std::expected<T, CommandError>;

// Shorthand for `return fail("Patient introuvable.");`.
inline std::unexpected<CommandError> fail(std::string text) {
  return std::unexpected(CommandError(std::move(text)));
}

}  // namespace velmora
