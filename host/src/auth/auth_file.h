// Where the protection file lives, and its reading and writing.
//
// Only a missing file means "never configured"; any other trouble looking at
// it is a reading failure, so that a file that exists but can't be read is
// never mistaken for no protection. A write replaces the file atomically: the
// text goes to auth.json.tmp, is flushed and renamed over auth.json, so a crash
// leaves either the old or the new record, never none.
#pragma once

#include <filesystem>
#include <optional>

#include "auth/auth_record.h"
#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

// `data_dir`/auth.json; an empty `data_dir` is resolved afresh from the
// environment. Creates nothing.
Result<std::filesystem::path> auth_file_path(const AppHandle& app);

// The stored record, std::nullopt when there is no file, or the failure.
Result<std::optional<AuthRecord>> load_auth_record(const AppHandle& app);

// Writes the whole record, creating the data folder (mode 0700) if needed.
Result<void> save_auth_record(const AppHandle& app, const AuthRecord& record);

}  // namespace velmora
