// Where the protection file lives, and its reading and writing.
//
// Only a missing file means "never configured"; any other trouble looking at
// it is a reading failure, so that a file that exists but can't be read is
// never mistaken for no protection (a symbolic link that leads nowhere is such
// a failure too, and so is anything but a regular file of at most 64 KiB: a
// FIFO, a device, a folder). A write replaces the file atomically: the text goes to a
// temporary file of its own beside it (auth.json.tmp-XXXXXX), is flushed and
// renamed over auth.json, so a crash or a second copy writing at the same
// time leaves either the old or the new record, never none and never a part.
// auth.json is never written in place.
#pragma once

#include <filesystem>
#include <optional>

#include "auth/auth_record.h"
#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

// The lock file of ProtectionLock, beside auth.json.
inline constexpr const char* kProtectionLockFileName = "auth.lock";

// `data_dir`/auth.json; an empty `data_dir` is resolved afresh from the
// environment. Creates nothing.
Result<std::filesystem::path> auth_file_path(const AppHandle& app);

// The stored record, std::nullopt when there is no file, or the failure,
// which ends with " Fichier : " and the file's path when the file is there
// but can't be read.
Result<std::optional<AuthRecord>> load_auth_record(const AppHandle& app);

// Creates the data folder (mode 0700) and its missing parents if needed, or
// fails with "Impossible de préparer le dossier de données : " and the cause.
Result<void> prepare_data_folder(const AppHandle& app);

// Writes the whole record, creating the data folder if needed.
Result<void> save_auth_record(const AppHandle& app, const AuthRecord& record);

// Removes the temporary files of writes that a kill or a power cut ended
// before their rename; auth.json itself is left alone. For the start, when no
// other copy can be writing.
void remove_unfinished_auth_writes(const AppHandle& app);

}  // namespace velmora
