// What the protection commands changed but could not write to auth.json.
//
// Wrong codes are never among them: a check writes its attempt before it
// looks at the code, or is refused (protection_commands.h). What may be kept
// is a right code's cleared counter, when its write failed, and a lock found
// ending further ahead than the lockout allows, cut to its bound. Such a
// record is kept here for the life of the process, beside the record on file
// it was made from, and every later command works from it for as long as the
// file still holds that same record; the next write that succeeds carries it
// to the file. When the file has changed in between (another copy of the
// program wrote), the file's record is taken, with a lock kept here that
// still runs and ends later than the file's. Safe on any thread.
#pragma once

#include <filesystem>
#include <optional>

#include "auth/auth_record.h"
#include "lib/clock.h"

namespace velmora {

// A record as the commands see it.
struct WorkingRecord {
  std::optional<AuthRecord> on_file;  // as read from auth.json
  std::optional<AuthRecord> record;   // what the commands work from
};

// `on_file`, as just read from `file`, with what this process kept for it.
WorkingRecord with_unrecorded_changes(const std::filesystem::path& file,
                                      const std::optional<AuthRecord>& on_file,
                                      const WallTime& now);

// Keeps `working.record` in place of `working.on_file` after its write to
// `file` failed. Both must be set.
void keep_unrecorded_changes(const std::filesystem::path& file, const WorkingRecord& working);

// Drops what was kept for `file`: the file now holds all of it.
void forget_unrecorded_changes(const std::filesystem::path& file);

}  // namespace velmora
