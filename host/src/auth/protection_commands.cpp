#include "auth/protection_commands.h"

#include <algorithm>
#include <limits>

#include "auth/auth_file.h"
#include "auth/protection_lock.h"
#include "auth/secret_hash.h"
#include "auth/secret_rules.h"
#include "auth/unrecorded_changes.h"
#include "auth/utc_timestamp.h"
#include "lib/clock.h"

namespace velmora {
namespace {

constexpr const char* kNotConfigured = "Aucune protection n'est configurée pour cette application.";
constexpr const char* kDisabled = "La protection de l'application est désactivée.";
constexpr const char* kAlreadyConfigured = "Une protection est déjà configurée pour cette application.";
constexpr const char* kUnreadableHash = "La protection enregistrée est illisible.";

std::string wrong_code_message(uint32_t remaining) {
  const char* s = remaining == 1 ? "" : "s";
  return "Code incorrect. " + std::to_string(remaining) + " tentative" + s + " restante" + s + ".";
}

std::string running_lock_message(int64_t seconds) {
  return "Trop de tentatives. Réessayez dans " + std::to_string(seconds) + " seconde" +
         (seconds >= 2 ? "s" : "") + ".";
}

std::string delay_too_long_message() {
  return "Le délai de verrouillage ne peut pas dépasser " + std::to_string(MAX_AUTO_LOCK_MINUTES) +
         " minutes.";
}

// A lock whose end reads as a date and is not in the future. A `lockedUntil`
// that is no date is left alone: it means no lock, and only a right code
// clears it.
bool lock_has_expired(const AuthRecord& record, const WallTime& now) {
  if (!record.locked_until) return false;
  const auto until = parse_rfc3339(*record.locked_until);
  return until && !is_before(now, *until);
}

// A lock never runs longer than the lockout from now: one recorded while the
// clock stood ahead (by a year, say) would otherwise outlast any wait. The
// bounded end is kept in memory at once, so that asking again does not push
// it further, and the next write stores it.
void bound_the_lock(const std::filesystem::path& file, WorkingRecord& working,
                    const WallTime& now) {
  if (!working.record || !working.on_file || !working.record->locked_until) return;
  const auto until = parse_rfc3339(*working.record->locked_until);
  const WallTime latest{now.unix_seconds + LOCKOUT_SECONDS, now.nanos};
  if (!until || !is_before(latest, *until)) return;
  working.record->locked_until = format_utc_timestamp(now.unix_seconds + LOCKOUT_SECONDS);
  keep_unrecorded_changes(file, working);
}

// The record as read, with what this process counted but could not write.
Result<WorkingRecord> load_working(const AppHandle& app, const WallTime& now) {
  auto file = auth_file_path(app);
  if (!file) return std::unexpected(file.error());
  auto loaded = load_auth_record(app);
  if (!loaded) return std::unexpected(loaded.error());
  WorkingRecord working = with_unrecorded_changes(*file, *loaded, now);
  bound_the_lock(*file, working, now);
  return working;
}

// The working record of an existing file, or the message for a missing one.
Result<WorkingRecord> load_existing(const AppHandle& app, const WallTime& now) {
  auto working = load_working(app, now);
  if (!working) return working;
  if (!working->record) return fail(kNotConfigured);
  return working;
}

// The normalised code after the rules of `method`.
Result<std::string> acceptable_secret(const std::string& method, const std::string& secret) {
  std::string normalised = normalize_secret(method, secret);
  if (auto rules = validate_secret(method, normalised); !rules) return std::unexpected(rules.error());
  return normalised;
}

// Everything but the time of the last write.
bool same_content(const AuthRecord& a, const AuthRecord& b) {
  AuthRecord a_at_b = a;
  a_at_b.updated_at = b.updated_at;
  return a_at_b == b;
}

// What to do when the write of a change fails.
enum class Unwritten {
  kFails,  // the command fails with the write's message
  kKept,   // the change is kept in memory and the command goes on
};

// Writes the working record stamped with `now` when it differs from the
// record on file; otherwise writes nothing and keeps the old stamp, so that a
// check or a status with nothing to record still succeeds on a full disk.
Result<void> save_changes(const AppHandle& app, WorkingRecord& working, const WallTime& now,
                          Unwritten unwritten) {
  auto file = auth_file_path(app);
  if (!file) return std::unexpected(file.error());
  AuthRecord& after = *working.record;
  if (working.on_file && same_content(*working.on_file, after)) {
    after.updated_at = working.on_file->updated_at;
    forget_unrecorded_changes(*file);
    return {};
  }
  // The status reports an expired lock as cleared without writing; whatever
  // writes next clears it on file.
  if (lock_has_expired(after, now)) {
    after.locked_until.reset();
    after.failed_attempts = 0;
  }
  after.updated_at = format_utc_timestamp(now.unix_seconds);
  auto saved = save_auth_record(app, after);
  if (saved) {
    forget_unrecorded_changes(*file);
    working.on_file = after;
    return {};
  }
  if (unwritten == Unwritten::kFails || !working.on_file) return saved;
  keep_unrecorded_changes(*file, working);
  return {};
}

Result<AuthStatus> save_and_report(const AppHandle& app, WorkingRecord& working) {
  const WallTime now = wall_now();
  if (auto saved = save_changes(app, working, now, Unwritten::kFails); !saved) {
    return std::unexpected(saved.error());
  }
  return AuthStatus::from_record(*working.record, now);
}

// The refusal of a check whose attempt could not be recorded: the code is
// not looked at, since an attempt that leaves no trace would be a free guess
// after every restart of the program.
std::string unrecorded_attempt_text(std::string write_failure) {
  if (!write_failure.ends_with('.')) write_failure += '.';
  return write_failure +
         " Aucun code ne peut être vérifié tant que les tentatives ne peuvent pas être "
         "enregistrées.";
}

// verify_secret with the protection lock already held by the caller. Gives
// the working record after a right code. Every attempt is on file before
// the code is looked at: it is written as a wrong code first (starting the
// lock at the fifth), and only a right code then clears it. When it can't be
// written (a full disk, a read-only folder), the check is refused, so that
// the lockout holds across a restart too. A right code whose clearing can't
// be written still unlocks, with the cleared counter kept in memory.
Result<WorkingRecord> verify_secret_locked(const AppHandle& app, const std::string& secret) {
  const WallTime now = wall_now();
  auto loaded = load_existing(app, now);
  if (!loaded) return loaded;
  WorkingRecord working = std::move(*loaded);
  AuthRecord& record = *working.record;
  if (!is_protection_active(record)) return fail(kDisabled);

  if (record.locked_until) {
    if (const auto until = parse_rfc3339(*record.locked_until)) {
      if (is_before(now, *until)) {
        return fail(running_lock_message(std::max<int64_t>(1, remaining_whole_seconds(now, *until))));
      }
      record.locked_until.reset();
      record.failed_attempts = 0;
    }
  }

  // A code that breaks the rules is a wrong code, without the cost of a hash.
  const std::string normalised = normalize_secret(*record.method, secret);
  const bool within_rules = validate_secret(*record.method, normalised).has_value();
  if (within_rules && !is_readable_hash(*record.hash)) return fail(kUnreadableHash);

  constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
  if (record.failed_attempts < kMost) ++record.failed_attempts;
  std::string refusal;
  if (record.failed_attempts < MAX_FAILED_ATTEMPTS) {
    refusal = wrong_code_message(MAX_FAILED_ATTEMPTS - record.failed_attempts);
  } else {
    record.locked_until = format_utc_timestamp(now.unix_seconds + LOCKOUT_SECONDS);
    refusal = running_lock_message(LOCKOUT_SECONDS);
  }
  if (auto saved = save_changes(app, working, now, Unwritten::kFails); !saved) {
    return fail(unrecorded_attempt_text(std::move(saved.error().message)));
  }
  if (!within_rules || verify_hash(*record.hash, normalised) != HashCheck::kMatch) {
    return fail(refusal);
  }

  record.failed_attempts = 0;
  record.locked_until.reset();
  if (auto saved = save_changes(app, working, now, Unwritten::kKept); !saved) {
    return std::unexpected(saved.error());
  }
  return working;
}

}  // namespace

Result<AuthRecord> verify_secret(const AppHandle& app, const std::string& secret) {
  const auto lock = ProtectionLock::hold(app);
  if (!lock) return std::unexpected(lock.error());
  auto working = verify_secret_locked(app, secret);
  if (!working) return std::unexpected(working.error());
  return std::move(*working->record);
}

// Writes nothing, so that it answers on a full disk too: an expired lock is
// reported as cleared, and the next write that succeeds clears it on file.
Result<AuthStatus> get_auth_status(const AppHandle& app) {
  const WallTime now = wall_now();
  auto loaded = load_working(app, now);
  if (!loaded) return std::unexpected(loaded.error());
  if (!loaded->record) return AuthStatus::without_file();
  AuthRecord record = std::move(*loaded->record);
  if (lock_has_expired(record, now)) {
    record.locked_until.reset();
    record.failed_attempts = 0;
  }
  return AuthStatus::from_record(record, now);
}

Result<AuthStatus> setup_auth(const AppHandle& app, const std::string& method_text,
                              const std::string& secret) {
  auto method = normalize_method(method_text);
  if (!method) return std::unexpected(method.error());
  auto code = acceptable_secret(*method, secret);
  if (!code) return std::unexpected(code.error());
  // The folder first, so that the lock has a place even at the very first
  // configuration and two copies can't both configure a code.
  if (auto prepared = prepare_data_folder(app); !prepared) return std::unexpected(prepared.error());
  const auto lock = ProtectionLock::hold(app);
  if (!lock) return std::unexpected(lock.error());
  auto loaded = load_working(app, wall_now());
  if (!loaded) return std::unexpected(loaded.error());
  const std::optional<AuthRecord>& old = loaded->record;
  if (old && old->enabled) return fail(kAlreadyConfigured);
  auto hash = hash_secret(*code);
  if (!hash) return std::unexpected(hash.error());

  AuthRecord record;
  record.version = kAuthFileVersion;
  record.enabled = true;
  record.method = *method;
  record.hash = std::move(*hash);
  record.failed_attempts = 0;
  record.locked_until.reset();
  record.auto_lock_minutes =
      old ? std::min(old->auto_lock_minutes, MAX_AUTO_LOCK_MINUTES) : DEFAULT_AUTO_LOCK_MINUTES;
  WorkingRecord working{loaded->on_file, std::move(record)};
  return save_and_report(app, working);
}

Result<AuthStatus> verify_auth(const AppHandle& app, const std::string& secret) {
  auto record = verify_secret(app, secret);
  if (!record) return std::unexpected(record.error());
  return AuthStatus::from_record(*record, wall_now());
}

Result<AuthStatus> change_auth(const AppHandle& app, const std::string& current_secret,
                               const std::string& new_method, const std::string& new_secret) {
  const auto lock = ProtectionLock::hold(app);
  if (!lock) return std::unexpected(lock.error());
  auto working = verify_secret_locked(app, current_secret);
  if (!working) return std::unexpected(working.error());
  auto method = normalize_method(new_method);
  if (!method) return std::unexpected(method.error());
  auto code = acceptable_secret(*method, new_secret);
  if (!code) return std::unexpected(code.error());
  auto hash = hash_secret(*code);
  if (!hash) return std::unexpected(hash.error());

  AuthRecord& record = *working->record;
  record.method = *method;
  record.hash = std::move(*hash);
  record.enabled = true;
  record.failed_attempts = 0;
  record.locked_until.reset();
  return save_and_report(app, *working);
}

Result<AuthStatus> disable_auth(const AppHandle& app, const std::string& secret) {
  const auto lock = ProtectionLock::hold(app);
  if (!lock) return std::unexpected(lock.error());
  auto working = verify_secret_locked(app, secret);
  if (!working) return std::unexpected(working.error());
  AuthRecord& record = *working->record;
  record.enabled = false;
  record.method.reset();
  record.hash.reset();
  record.locked_until.reset();
  record.failed_attempts = 0;
  return save_and_report(app, *working);
}

Result<AuthStatus> set_auto_lock_minutes(const AppHandle& app, uint32_t minutes) {
  if (minutes > MAX_AUTO_LOCK_MINUTES) return fail(delay_too_long_message());
  const auto lock = ProtectionLock::hold(app);
  if (!lock) return std::unexpected(lock.error());
  auto working = load_existing(app, wall_now());
  if (!working) return std::unexpected(working.error());
  working->record->auto_lock_minutes = minutes;
  return save_and_report(app, *working);
}

}  // namespace velmora
