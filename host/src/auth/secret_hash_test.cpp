/*
 * Checks that new hashes have the fixed 97-character form, differ by salt and verify only the
 * exact code, and that verify_hash follows whatever a stored string names. Hashes from the Argon2
 * library's own encoder, and variants cut from one of them, sort each string into kMatch, kNoMatch
 * or kUnreadable.
 */
#include "auth/secret_hash.h"

#include <argon2.h>
#include <gtest/gtest.h>

#include <cstring>

namespace velmora {
namespace {

// A hash made by the Argon2 library's own encoder with cheap parameters, to
// check strings this program did not write.
std::string library_hash(argon2_type type, uint32_t version, const std::string& secret) {
  // The call uses twelve bytes of the literal, leaving out its terminating NUL, and asks for t=1,
  // m=64 KiB, p=1 and a 24-byte output, cheap enough for many cases.
  const uint8_t salt[] = "saltsaltsalt";
  char encoded[256];
  const int result = argon2_hash(1, 64, 1, secret.data(), secret.size(), salt, 12, nullptr, 24,
                                 encoded, sizeof encoded, type, version);
  EXPECT_EQ(result, ARGON2_OK);
  return encoded;
}

TEST(SecretHash, HashesWithFreshSaltsAndVerifies) {
  const auto first = hash_secret("2580");
  const auto second = hash_secret("2580");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 97u);
  EXPECT_EQ(first->rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u);
  // The prefix is 31 characters and the 16-byte salt takes 22, so the separator before the output
  // sits at index 53.
  EXPECT_EQ((*first)[31 + 22], '$');
  // Same code, different strings: only the random salt can make them differ.
  EXPECT_NE(*first, *second);
  EXPECT_EQ(verify_hash(*first, "2580"), HashCheck::kMatch);
  EXPECT_EQ(verify_hash(*second, "2580"), HashCheck::kMatch);
  EXPECT_EQ(verify_hash(*first, "2581"), HashCheck::kNoMatch);
  // The whole text is hashed, accents and spaces included.
  const auto password = hash_secret(" Élodie 1984 ");
  ASSERT_TRUE(password);
  EXPECT_EQ(verify_hash(*password, " Élodie 1984 "), HashCheck::kMatch);
  EXPECT_EQ(verify_hash(*password, "Élodie 1984"), HashCheck::kNoMatch);
}

TEST(SecretHash, VerifiesWhatTheStringNames) {
  struct Case {
    std::string stored;
    HashCheck expected;
  };
  const std::string id19 = library_hash(Argon2_id, ARGON2_VERSION_13, "2580");
  // i16 uses version 16, so the cases cover two types beyond id and both known versions.
  const std::string i16 = library_hash(Argon2_i, ARGON2_VERSION_10, "2580");
  const std::string d19 = library_hash(Argon2_d, ARGON2_VERSION_13, "2580");
  // "$argon2id$v=19$m=64,t=1,p=1$<salt>$<hash>"
  const size_t params_end = id19.find('$', 15);
  const std::string salt_and_hash = id19.substr(params_end);
  const std::string without_version = "$argon2id$m=64,t=1,p=1" + salt_and_hash;
  const std::string reordered = "$argon2id$v=19$p=1,t=1,m=64" + salt_and_hash;
  // Just the encoded output, to pair with salts other than the library's.
  const std::string hash_only = id19.substr(id19.rfind('$') + 1);

  // kNoMatch marks strings that parse but that argon2_input or Argon2 turns down, or whose
  // recomputed output differs; kUnreadable marks strings that don't parse or that exceed the cost
  // bounds.
  const Case cases[] = {
      {id19, HashCheck::kMatch},
      {i16, HashCheck::kMatch},
      {d19, HashCheck::kMatch},
      {without_version, HashCheck::kMatch},
      {reordered, HashCheck::kMatch},
      // Well formed, but refused by the verification.
      {"$argon2id$v=19$m=64,t=1,p=1,x=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=18$m=64,t=1,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=4,t=1,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=64,t=0,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=64,t=1,p=1,data=YWJj" + salt_and_hash, HashCheck::kNoMatch},
      {"$scrypt$v=19$m=64,t=1,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=64,t=1,p=1$c2FsdA$" + hash_only, HashCheck::kNoMatch},  // 4-byte salt
      {"$argon2id$v=19$m=64,t=1,p=1", HashCheck::kNoMatch},
      {"$argon2id", HashCheck::kNoMatch},
      {"$argon2i$v=19$m=64,t=1,p=1" + salt_and_hash, HashCheck::kNoMatch},  // other type
      // Up to four times the program's own memory (19,456 KiB) and passes (2)
      // a hash is computed; beyond, it is refused at once as damaged.
      {"$argon2id$v=19$m=77824,t=1,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=64,t=8,p=1" + salt_and_hash, HashCheck::kNoMatch},
      {"$argon2id$v=19$m=77825,t=1,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,t=9,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=4194304,t=3000,p=1" + salt_and_hash, HashCheck::kUnreadable},
      // Not PHC strings at all.
      {"", HashCheck::kUnreadable},
      {"argon2id$v=19$m=64,t=1,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$Argon2id$v=19$m=64,t=1,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$" + std::string(33, 'a') + "$v=19$m=64,t=1,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=x$m=64,t=1,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,m=64,p=1" + salt_and_hash, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,t=1,p=1$sa!t$" + hash_only, HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,t=1,p=1$c2FsdHNhbHRzYWx0$" + hash_only + "!", HashCheck::kUnreadable},
      {"$argon2id$v=19$m=64,t=1,p=1$c2FsdHNhbHRzYWx0$c2hvcnQ", HashCheck::kUnreadable},  // 5 bytes
      {"$argon2id$v=19$m=64,t=1,p=1$c2FsdHNhbHRzYWx0$" + std::string(88, 'A'),
       HashCheck::kUnreadable},  // 66 bytes
      {id19 + "$", HashCheck::kUnreadable},
  };
  for (const Case& c : cases) {
    // The stored string is printed with any failure, since all cases share one loop.
    EXPECT_EQ(verify_hash(c.stored, "2580"), c.expected) << c.stored;
  }
  // A wrong code against a valid hash is kNoMatch, never kUnreadable.
  EXPECT_EQ(verify_hash(id19, "0852"), HashCheck::kNoMatch);
}

}  // namespace
}  // namespace velmora
