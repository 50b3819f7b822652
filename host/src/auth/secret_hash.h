// Hashing an access code for storage, and checking a code against the stored
// hash, with Argon2id.
//
// A new hash always uses Argon2id v19, m=19456 KiB, t=2, p=1, a fresh 16-byte
// salt from the system's random generator and a 32-byte output, written as a
// 97-character PHC string. Checking follows whatever the stored string names,
// so a hash made with other parameters still verifies, up to four times the
// memory and passes of a new hash: a costlier one counts as unreadable, so
// that a doctored record can't stop the program for the length of a check.
#pragma once

#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

// The PHC string of `secret` (already normalised), or
// "Impossible de protéger le code d'accès : " and the cause.
Result<std::string> hash_secret(std::string_view secret);

enum class HashCheck {
  kMatch,
  kNoMatch,     // also when Argon2 refuses what the string names
  kUnreadable,  // not a well-formed PHC string, or costlier than the bound
};

// False when verify_hash would answer kUnreadable; computes no hash.
bool is_readable_hash(std::string_view stored);

// Compares `secret` with `stored` in constant time over the outputs.
HashCheck verify_hash(std::string_view stored, std::string_view secret);

}  // namespace velmora
