// What the protection commands counted but could not write to auth.json.
//
// A wrong code has to count even when auth.json can't be written (a full
// disk, a read-only folder); otherwise every failed write would be a free
// guess. So a record whose write failed is kept here for the life of the
// process, beside the record on file it was made from, and every later
// command works from it for as long as the file still holds that same record;
// the next write that succeeds carries it to the file. When the file has
// changed in between (another copy of the program wrote), the wrong codes
// counted here are added to the file's and a lock started here keeps
// running: they are never lost. A lock found ending further ahead than the
// lockout allows is kept here too, cut to its bound, until a write stores it.
// Nothing here is ever an unlocked state: only failures, locks and cleared
// counters are kept. Safe on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "auth/auth_record.h"
#include "lib/clock.h"

namespace velmora {

// A record as the commands see it.
struct WorkingRecord {
  std::optional<AuthRecord> on_file;  // as read from auth.json
  std::optional<AuthRecord> record;   // what the commands work from
  // Wrong codes counted in `record`'s failedAttempts that are not on file.
  uint32_t unrecorded_failures = 0;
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
