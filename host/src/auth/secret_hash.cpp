/*
 * Turns an access code into an Argon2id PHC string and checks a code against a stored one.
 * hash_secret draws a fresh salt, runs run_argon2 with the fixed costs and writes costs, salt and
 * output into the string. verify_hash screens the string with is_readable_hash, then uses
 * argon2_input to rebuild the exact Argon2 input the string names, recomputes an output of the
 * stored length and compares the two with equal_in_constant_time.
 */
#include "auth/secret_hash.h"

#include <argon2.h>
#include <errno.h>
#include <string.h>
#include <sys/random.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "auth/phc_string.h"

namespace velmora {
namespace {

// These are the costs of every new hash, and hash_secret writes these same constants into the
// string, so a stored hash carries its own costs and still verifies after a change, within the
// bounds below.
constexpr uint32_t kMemoryKiB = 19456;
constexpr uint32_t kPasses = 2;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kOutputBytes = 32;
// A stored hash that asks for more than four times the program's own costs
// is not one this program wrote: checking it would stop every command for
// as long as it runs (seconds, gigabytes), so it is treated as damaged.
constexpr uint32_t kMostMemoryKiB = 4 * kMemoryKiB;
// With these bounds m=77824 and t=8 are still computed, while m=77825 or t=9 make is_readable_hash
// return false.
constexpr uint32_t kMostPasses = 4 * kPasses;
constexpr const char* kHashFailed = "Impossible de protéger le code d'accès : ";

struct Argon2Input {
  argon2_type type = Argon2_id;
  uint32_t version = ARGON2_VERSION_13;
  uint32_t memory_kib = kMemoryKiB;
  uint32_t passes = kPasses;
  uint32_t lanes = kLanes;
  std::vector<uint8_t> salt;
  std::vector<uint8_t> associated_data;
};

// ARGON2_OK and the output, or Argon2's error code.
int run_argon2(const Argon2Input& in, std::string_view secret, std::vector<uint8_t>& out) {
  // argon2_context takes non-const pointers, so each input is copied into a writable buffer; the
  // copy of the code is wiped below before it is freed.
  std::vector<uint8_t> password(secret.begin(), secret.end());
  std::vector<uint8_t> salt = in.salt;
  std::vector<uint8_t> ad = in.associated_data;
  argon2_context ctx{};
  ctx.out = out.data();
  ctx.outlen = static_cast<uint32_t>(out.size());
  ctx.pwd = password.empty() ? nullptr : password.data();
  ctx.pwdlen = static_cast<uint32_t>(password.size());
  ctx.salt = salt.empty() ? nullptr : salt.data();
  ctx.saltlen = static_cast<uint32_t>(salt.size());
  ctx.ad = ad.empty() ? nullptr : ad.data();
  ctx.adlen = static_cast<uint32_t>(ad.size());
  ctx.t_cost = in.passes;
  ctx.m_cost = in.memory_kib;
  ctx.lanes = in.lanes;
  ctx.threads = 1;  // commands run on the main thread; lanes are computed in turn
  ctx.version = in.version;
  ctx.flags = ARGON2_DEFAULT_FLAGS;
  const int result = argon2_ctx(&ctx, in.type);
  explicit_bzero(password.data(), password.size());
  return result;
}

// Fills `bytes` from the kernel's generator; 0 or the errno.
int random_bytes(uint8_t* bytes, size_t length) {
  size_t filled = 0;
  // getrandom can return fewer bytes than asked or be interrupted, so the loop resumes at the
  // first unfilled byte until all are written.
  while (filled < length) {
    const ssize_t n = getrandom(bytes + filled, length - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    filled += static_cast<size_t>(n);
  }
  return 0;
}

bool read_u32(const std::string& text, uint32_t& out) {
  // At most ten digits, since any longer value exceeds UINT32_MAX and ten digits cannot overflow
  // the 64-bit sum; "4294967296" still fails the check below. Leading zeros are accepted, and a
  // sign is not.
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// The Argon2 input named by a parsed string, or std::nullopt when Argon2
// does not know what it names.
std::optional<Argon2Input> argon2_input(const PhcString& phc) {
  Argon2Input in;
  if (phc.algorithm == "argon2id") {
    in.type = Argon2_id;
  } else if (phc.algorithm == "argon2i") {
    in.type = Argon2_i;
  } else if (phc.algorithm == "argon2d") {
    in.type = Argon2_d;
  } else {
    return std::nullopt;
  }
  const uint32_t version = phc.version.value_or(ARGON2_VERSION_13);
  if (version != ARGON2_VERSION_10 && version != ARGON2_VERSION_13) return std::nullopt;
  in.version = version;
  // Any parameter name other than m, t, p, keyid and data makes the whole input unknown; data
  // becomes associated data and so changes the computed output.
  for (const auto& [name, value] : phc.params) {
    bool ok;
    if (name == "m") {
      ok = read_u32(value, in.memory_kib);
    } else if (name == "t") {
      ok = read_u32(value, in.passes);
    } else if (name == "p") {
      ok = read_u32(value, in.lanes);
    } else if (name == "keyid") {
      // Names a secret key this program never has; it takes no part in the hash.
      auto id = decode_b64(value);
      ok = id && id->size() <= 8;
    } else if (name == "data") {
      auto data = decode_b64(value);
      ok = data && data->size() <= 32;
      if (ok) in.associated_data = std::move(*data);
    } else {
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  if (!phc.salt || !phc.output) return std::nullopt;
  auto salt = decode_b64(*phc.salt);
  if (!salt) return std::nullopt;
  in.salt = std::move(*salt);
  return in;
}

// Every byte pair is folded into one OR with no early exit, so the time does not depend on where
// the outputs differ. In verify_hash both sizes are always equal.
bool equal_in_constant_time(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return false;
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

Result<std::string> hash_secret(std::string_view secret) {
  Argon2Input in;
  in.salt.resize(kSaltBytes);
  if (const int error = random_bytes(in.salt.data(), in.salt.size())) {
    return fail(std::string(kHashFailed) + "random generator: " + strerror(error));
  }
  std::vector<uint8_t> output(kOutputBytes);
  if (const int result = run_argon2(in, secret, output); result != ARGON2_OK) {
    return fail(std::string(kHashFailed) + argon2_error_message(result));
  }
  // The prefix is 31 characters, and a test fixes the whole string at 97: 22 for the salt, one
  // separator and 43 for the output.
  std::string text = "$argon2id$v=19$m=" + std::to_string(kMemoryKiB) +
                     ",t=" + std::to_string(kPasses) + ",p=" + std::to_string(kLanes) + "$";
  text += encode_b64(in.salt.data(), in.salt.size());
  text += "$";
  text += encode_b64(output.data(), output.size());
  return text;
}

bool is_readable_hash(std::string_view stored) {
  const std::optional<PhcString> phc = parse_phc_string(stored);
  if (!phc) return false;
  const std::optional<Argon2Input> in = argon2_input(*phc);
  // A string that parses but that argon2_input can't map still counts as readable, so it reaches
  // verify_hash and answers kNoMatch; only a known input above either bound is unreadable.
  return !in || (in->memory_kib <= kMostMemoryKiB && in->passes <= kMostPasses);
}

HashCheck verify_hash(std::string_view stored, std::string_view secret) {
  if (!is_readable_hash(stored)) return HashCheck::kUnreadable;
  const std::optional<PhcString> phc = parse_phc_string(stored);
  const std::optional<Argon2Input> in = argon2_input(*phc);
  if (!in) return HashCheck::kNoMatch;
  std::vector<uint8_t> computed(phc->output->size());
  // Any Argon2 error, such as t=0, memory below its minimum or a salt under eight bytes, is
  // reported as kNoMatch.
  if (run_argon2(*in, secret, computed) != ARGON2_OK) return HashCheck::kNoMatch;
  return equal_in_constant_time(computed, *phc->output) ? HashCheck::kMatch : HashCheck::kNoMatch;
}

}  // namespace velmora
