/*
 * Tests the record's text form: the exact layout written, a write and read round trip, the refusal
 * of text that is not UTF-8, and a table of inputs with the message each must give. kUnreadable
 * repeats the parser's message so failures can be compared as strings.
 */
#include "auth/auth_record.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr const char* kUnreadable =
    "Le fichier de protection est illisible. Contactez votre administrateur.";

// Sets every optional and moves the counters off their defaults, so a field lost on the round trip
// shows.
AuthRecord sample_record() {
  AuthRecord r;
  r.version = 1;
  r.enabled = true;
  r.method = "pin";
  r.hash = "$argon2id$v=19$m=19456,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
  r.failed_attempts = 3;
  r.locked_until = "2025-01-31T14:06:00Z";
  r.auto_lock_minutes = 15;
  r.updated_at = "2025-01-31T14:05:00Z";
  return r;
}

// Hash and lock end are cleared to show that absent optionals are written as null rather than left
// out, and that no newline follows the closing brace.
TEST(AuthRecord, WritesTenLinesInFieldOrder) {
  AuthRecord r = sample_record();
  r.method = "password";
  r.hash.reset();
  r.locked_until.reset();
  const auto text = r.to_json();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text,
            "{\n"
            "  \"version\": 1,\n"
            "  \"enabled\": true,\n"
            "  \"method\": \"password\",\n"
            "  \"hash\": null,\n"
            "  \"failedAttempts\": 3,\n"
            "  \"lockedUntil\": null,\n"
            "  \"autoLockMinutes\": 15,\n"
            "  \"updatedAt\": \"2025-01-31T14:05:00Z\"\n"
            "}");
}

TEST(AuthRecord, ReadsBackWhatItWrites) {
  const AuthRecord r = sample_record();
  const auto text = r.to_json();
  ASSERT_TRUE(text);
  const auto back = parse_auth_record(*text);
  ASSERT_TRUE(back) << back.error().message;
  // The defaulted operator== compares all eight fields, the timestamps included.
  EXPECT_EQ(*back, r);
}

TEST(AuthRecord, WriteRefusesTextThatIsNotUtf8) {
  AuthRecord r = sample_record();
  // Byte 0xFF never occurs in UTF-8, so the strict JSON writer throws and to_json gives an error.
  r.method = std::string("p\xFFn");
  EXPECT_FALSE(r.to_json());
}

// The keys every case shares; each case appends or replaces parts.
constexpr const char* kTail = R"("failedAttempts": 0, "autoLockMinutes": 10, "updatedAt": "x")";

// `head` must end with a comma and space, since the shared keys are appended right after it.
std::string record_text(const std::string& head) {
  return "{" + head + kTail + "}";
}

TEST(AuthRecord, ReadingIsStrict) {
  struct Case {
    std::string text;
    const char* error;  // nullptr: readable
  };
  const std::string head = R"("version": 1, "enabled": false, )";
  // Readable cases cover unknown keys (including "Version" in another case), trailing white space,
  // and 4294967295 as the largest counter. Unreadable cases cover a repeated "version" or
  // "method", any text after the object, wrong types, numbers written as -1, 1.0, 1e0 or past
  // 4294967295, and substr(1), which drops the opening brace. Versions 0 and 2 read fully and so
  // give the version message.
  const Case cases[] = {
      {record_text(head), nullptr},
      {record_text(head + R"("method": null, "hash": null, "lockedUntil": null, )"), nullptr},
      {record_text(head + R"("extra": {"a": [1, 2]}, "Version": 7, )"), nullptr},
      {record_text(head) + " \n\t\r", nullptr},
      {R"({"version": 1, "enabled": false, "failedAttempts": 4294967295, "autoLockMinutes": 0, "updatedAt": "x"})",
       nullptr},
      {record_text(R"("version": 1, "enabled": true, "method": "pin", "hash": "$argon2id$x", )"), nullptr},
      // Switched on with nothing to check a code against.
      {record_text(R"("version": 1, "enabled": true, "method": "pin", "hash": null, )"), kUnreadable},
      {record_text(R"("version": 1, "enabled": true, "method": "pin", )"), kUnreadable},
      {record_text(R"("version": 1, "enabled": true, "method": "pin", "hash": "", )"), kUnreadable},
      {record_text(R"("version": 1, "enabled": true, "hash": "$argon2id$x", )"), kUnreadable},
      {"", kUnreadable},
      {"{}", kUnreadable},
      {"[]", kUnreadable},
      {R"({"version": 1, "enabled": false, "failedAttempts": 0, "updatedAt": "x"})", kUnreadable},
      {record_text(head + R"("version": 1, )"), kUnreadable},
      {record_text(head + R"("method": "pin", "method": "pin", )"), kUnreadable},
      {record_text(head) + " x", kUnreadable},
      {record_text(head) + "{}", kUnreadable},
      {record_text(head + R"("method": 3, )"), kUnreadable},
      {record_text(head + R"("lockedUntil": false, )"), kUnreadable},
      {record_text(R"("version": 1, "enabled": "true", )"), kUnreadable},
      {record_text(R"("version": 1, "enabled": 1, )"), kUnreadable},
      {record_text(R"("version": -1, "enabled": true, )"), kUnreadable},
      {record_text(R"("version": 1.0, "enabled": true, )"), kUnreadable},
      {R"({"version": 1, "enabled": true, "failedAttempts": 0, "autoLockMinutes": 4294967296, "updatedAt": "x"})",
       kUnreadable},
      {R"({"version": 1, "enabled": true, "failedAttempts": 1e0, "autoLockMinutes": 10, "updatedAt": "x"})",
       kUnreadable},
      {R"({"version": 1, "enabled": true, "failedAttempts": 0, "autoLockMinutes": 10, "updatedAt": null})",
       kUnreadable},
      {record_text(head).substr(1), kUnreadable},
      {record_text(R"("version": 2, "enabled": true, )"),
       "Version de protection non prise en charge."},
      {record_text(R"("version": 0, "enabled": true, )"),
       "Version de protection non prise en charge."},
  };
  for (const Case& c : cases) {
    const auto record = parse_auth_record(c.text);
    if (c.error == nullptr) {
      // The streamed message is evaluated only when the expectation fails, so error() is never
      // called on a successful result.
      EXPECT_TRUE(record) << c.text << " -> " << record.error().message;
    } else {
      // ASSERT_FALSE ends the test on an unexpected success before error() is read.
      ASSERT_FALSE(record) << c.text;
      EXPECT_EQ(record.error().message, c.error) << c.text;
    }
  }
}

// Absence and null must yield equal records, with the optionals empty in both.
TEST(AuthRecord, AbsentAndNullOptionalsReadTheSame) {
  const auto absent = parse_auth_record(
      R"({"version": 1, "enabled": false, "failedAttempts": 0, "autoLockMinutes": 10, "updatedAt": "x"})");
  const auto null = parse_auth_record(
      R"({"version": 1, "enabled": false, "method": null, "hash": null, "failedAttempts": 0, "lockedUntil": null, "autoLockMinutes": 10, "updatedAt": "x"})");
  ASSERT_TRUE(absent);
  ASSERT_TRUE(null);
  EXPECT_EQ(*absent, *null);
  EXPECT_FALSE(absent->method);
  EXPECT_FALSE(absent->hash);
  EXPECT_FALSE(absent->locked_until);
}

}  // namespace
}  // namespace velmora
