#include "auth/protection_commands.h"

#include <algorithm>
#include <limits>

#include "auth/auth_file.h"
#include "auth/secret_hash.h"
#include "auth/secret_rules.h"
#include "auth/utc_timestamp.h"
#include "lib/clock.h"

namespace velmora {
namespace {

constexpr const char* kNotConfigured = "Aucune protection n'est configurée pour cette application.";
constexpr const char* kDisabled = "La protection de l'application est désactivée.";
constexpr const char* kAlreadyConfigured = "Une protection est déjà configurée pour cette application.";
constexpr const char* kUnreadableHash = "La protection enregistrée est illisible.";
constexpr const char* kLockStarted = "Trop de tentatives. Réessayez dans 60 secondes.";
constexpr const char* kDelayTooLong = "Le délai de verrouillage ne peut pas dépasser 120 minutes.";

std::string wrong_code_message(uint32_t remaining) {
  const char* s = remaining == 1 ? "" : "s";
  return "Code incorrect. " + std::to_string(remaining) + " tentative" + s + " restante" + s + ".";
}

std::string running_lock_message(int64_t seconds) {
  return "Trop de tentatives. Réessayez dans " + std::to_string(seconds) + " seconde" +
         (seconds >= 2 ? "s" : "") + ".";
}

// A lock whose end reads as a date and is not in the future. A `lockedUntil`
// that is no date is left alone: it means no lock, and only a right code
// clears it.
bool lock_has_expired(const AuthRecord& record, const WallTime& now) {
  if (!record.locked_until) return false;
  const auto until = parse_rfc3339(*record.locked_until);
  return until && !is_before(now, *until);
}

// The record, or the message for a missing file.
Result<AuthRecord> load_existing(const AppHandle& app) {
  auto loaded = load_auth_record(app);
  if (!loaded) return std::unexpected(loaded.error());
  if (!*loaded) return fail(kNotConfigured);
  return std::move(**loaded);
}

// The normalised code after the rules of `method`.
Result<std::string> acceptable_secret(const std::string& method, const std::string& secret) {
  std::string normalised = normalize_secret(method, secret);
  if (auto rules = validate_secret(method, normalised); !rules) return std::unexpected(rules.error());
  return normalised;
}

Result<AuthStatus> save_and_report(const AppHandle& app, const AuthRecord& record) {
  if (auto saved = save_auth_record(app, record); !saved) return std::unexpected(saved.error());
  return AuthStatus::from_record(record, wall_now());
}

}  // namespace

Result<AuthRecord> verify_secret(const AppHandle& app, const std::string& secret) {
  auto loaded = load_existing(app);
  if (!loaded) return loaded;
  AuthRecord record = std::move(*loaded);
  if (!is_protection_active(record)) return fail(kDisabled);

  const WallTime now = wall_now();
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
  bool matched = false;
  const std::string normalised = normalize_secret(*record.method, secret);
  if (validate_secret(*record.method, normalised)) {
    switch (verify_hash(*record.hash, normalised)) {
      case HashCheck::kUnreadable:
        return fail(kUnreadableHash);
      case HashCheck::kMatch:
        matched = true;
        break;
      case HashCheck::kNoMatch:
        break;
    }
  }

  record.updated_at = format_utc_timestamp(now.unix_seconds);
  if (matched) {
    record.failed_attempts = 0;
    record.locked_until.reset();
    if (auto saved = save_auth_record(app, record); !saved) return std::unexpected(saved.error());
    return record;
  }
  if (record.failed_attempts < std::numeric_limits<uint32_t>::max()) ++record.failed_attempts;
  std::string refusal;
  if (record.failed_attempts < MAX_FAILED_ATTEMPTS) {
    refusal = wrong_code_message(MAX_FAILED_ATTEMPTS - record.failed_attempts);
  } else {
    record.locked_until = format_utc_timestamp(now.unix_seconds + LOCKOUT_SECONDS);
    refusal = kLockStarted;
  }
  if (auto saved = save_auth_record(app, record); !saved) return std::unexpected(saved.error());
  return fail(refusal);
}

Result<AuthStatus> get_auth_status(const AppHandle& app) {
  auto loaded = load_auth_record(app);
  if (!loaded) return std::unexpected(loaded.error());
  if (!*loaded) return AuthStatus::without_file();
  AuthRecord record = std::move(**loaded);
  const WallTime now = wall_now();
  if (lock_has_expired(record, now)) {
    record.locked_until.reset();
    record.failed_attempts = 0;
    record.updated_at = format_utc_timestamp(now.unix_seconds);
    if (auto saved = save_auth_record(app, record); !saved) return std::unexpected(saved.error());
  }
  return AuthStatus::from_record(record, now);
}

Result<AuthStatus> setup_auth(const AppHandle& app, const std::string& method_text,
                              const std::string& secret) {
  auto method = normalize_method(method_text);
  if (!method) return std::unexpected(method.error());
  auto code = acceptable_secret(*method, secret);
  if (!code) return std::unexpected(code.error());
  auto loaded = load_auth_record(app);
  if (!loaded) return std::unexpected(loaded.error());
  // `enabled` alone decides: a hand-edited record that is on without a hash
  // is still not replaced here.
  if (*loaded && (*loaded)->enabled) return fail(kAlreadyConfigured);
  auto hash = hash_secret(*code);
  if (!hash) return std::unexpected(hash.error());

  AuthRecord record;
  record.version = kAuthFileVersion;
  record.enabled = true;
  record.method = *method;
  record.hash = std::move(*hash);
  record.failed_attempts = 0;
  record.locked_until.reset();
  record.auto_lock_minutes = *loaded ? std::min((*loaded)->auto_lock_minutes, MAX_AUTO_LOCK_MINUTES)
                                     : DEFAULT_AUTO_LOCK_MINUTES;
  record.updated_at = now_utc_timestamp();
  return save_and_report(app, record);
}

Result<AuthStatus> verify_auth(const AppHandle& app, const std::string& secret) {
  auto record = verify_secret(app, secret);
  if (!record) return std::unexpected(record.error());
  return AuthStatus::from_record(*record, wall_now());
}

Result<AuthStatus> change_auth(const AppHandle& app, const std::string& current_secret,
                               const std::string& new_method, const std::string& new_secret) {
  auto record = verify_secret(app, current_secret);
  if (!record) return std::unexpected(record.error());
  auto method = normalize_method(new_method);
  if (!method) return std::unexpected(method.error());
  auto code = acceptable_secret(*method, new_secret);
  if (!code) return std::unexpected(code.error());
  auto hash = hash_secret(*code);
  if (!hash) return std::unexpected(hash.error());

  record->method = *method;
  record->hash = std::move(*hash);
  record->enabled = true;
  record->failed_attempts = 0;
  record->locked_until.reset();
  record->updated_at = now_utc_timestamp();
  return save_and_report(app, *record);
}

Result<AuthStatus> disable_auth(const AppHandle& app, const std::string& secret) {
  auto record = verify_secret(app, secret);
  if (!record) return std::unexpected(record.error());
  record->enabled = false;
  record->method.reset();
  record->hash.reset();
  record->locked_until.reset();
  record->failed_attempts = 0;
  record->updated_at = now_utc_timestamp();
  return save_and_report(app, *record);
}

Result<AuthStatus> set_auto_lock_minutes(const AppHandle& app, uint32_t minutes) {
  if (minutes > MAX_AUTO_LOCK_MINUTES) return fail(kDelayTooLong);
  auto record = load_existing(app);
  if (!record) return std::unexpected(record.error());
  record->auto_lock_minutes = minutes;
  record->updated_at = now_utc_timestamp();
  return save_and_report(app, *record);
}

}  // namespace velmora
