// The protection commands and the check of a presented code with its
// lockout.
//
// The host keeps no unlocked state: each command reads auth.json afresh,
// writes it back whole only when its content changed, and answers the
// resulting status. A check writes its attempt as a wrong code before it
// looks at the code, and is refused when that can't be written (a full disk,
// a read-only folder), so that the lockout holds across restarts; what a
// right code clears but can't write is kept in memory (unrecorded_changes.h).
// A command that may write holds the protection lock from
// its reading to its writing, so that two copies of the program on one data
// folder never lose each other's changes (five wrong codes lock, whichever
// copy they went to). MAX_FAILED_ATTEMPTS failed checks in a row lock every
// check for LOCKOUT_SECONDS; while a lock runs the code is not even looked at. None of these
// touch the database.
#pragma once

#include <cstdint>
#include <string>

#include "auth/auth_record.h"
#include "auth/auth_status.h"
#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

// Checks `secret` against the active protection, counting a wrong code (or
// one that breaks the rules) and starting a lock at the fifth; refused
// without looking at the code when the attempt can't be written. Gives the
// record after a right code, with its counter and lock cleared (on file, or
// in memory when the file can't be written).
Result<AuthRecord> verify_secret(const AppHandle& app, const std::string& secret);

// The status, an expired lock reported as cleared; writes nothing.
Result<AuthStatus> get_auth_status(const AppHandle& app);

// Switches the protection on with a new code, when it is not already on.
Result<AuthStatus> setup_auth(const AppHandle& app, const std::string& method,
                              const std::string& secret);

// The status after a right code; a wrong code's lockout message otherwise.
Result<AuthStatus> verify_auth(const AppHandle& app, const std::string& secret);

// Replaces the code (and possibly the method) after checking the current one.
Result<AuthStatus> change_auth(const AppHandle& app, const std::string& current_secret,
                               const std::string& new_method, const std::string& new_secret);

// Switches the protection off after checking the code; the file stays.
Result<AuthStatus> disable_auth(const AppHandle& app, const std::string& secret);

// Stores the page's inactivity delay (0 to MAX_AUTO_LOCK_MINUTES, 0 meaning never).
Result<AuthStatus> set_auto_lock_minutes(const AppHandle& app, uint32_t minutes);

}  // namespace velmora
