/*
 * Tests get_profile and save_profile through the command table with `call` and `call_ok`, each
 * against a fresh database, and reads the settings table with its own SQL so that a command's
 * answer and what it stored are checked apart. The fixture's helpers list every row keyed
 * 'profile', count all settings rows, and plant raw text under that key without going through
 * save_profile. Reading is shown to fall back to the defaults and leave the stored text untouched.
 * Saving is shown to refuse bad arguments and a foreign logo before anything is written.
 */
#include "profile/profile_commands.h"

#include <gtest/gtest.h>

#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class ProfileCommandsTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder and database, so no test sees rows that another one
  // stored.
  void SetUp() override { db_ = testing::open_test_database(dir_.path()); }

  // The value of every settings row keyed 'profile'.
  std::vector<std::string> stored() {
    // Collects every matching row, not only the first, so a test can tell one stored row from
    // several.
    std::vector<std::string> values;
    auto st = Statement::prepare(db_->conn, "SELECT value FROM settings WHERE key = 'profile'");
    EXPECT_TRUE(st);
    while (*st->step()) values.push_back(st->text(0));
    return values;
  }

  // Counts rows under any key, so a test also notices a write that went under a key other than
  // 'profile'.
  int64_t settings_rows() {
    auto st = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM settings");
    EXPECT_TRUE(st && *st->step());
    return st->int64(0);
  }

  // Writes the text under the profile key with no check at all, the only way to plant a text that
  // save_profile would never produce. OR REPLACE keeps a single row when cases run one after
  // another in a loop.
  void store(const std::string& text) {
    auto st = Statement::prepare(
        db_->conn, "INSERT OR REPLACE INTO settings (key, value) VALUES ('profile', ?1)");
    ASSERT_TRUE(st);
    st->bind(1, text);
    ASSERT_TRUE(st->run());
  }

  Json defaults() { return Json(DEFAULT_PROFILE); }

  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
};

// A call with no argument and one with an array argument both answer the defaults, and neither
// creates a row.
TEST_F(ProfileCommandsTest, ANewDatabaseAnswersTheDefaultsWithoutWriting) {
  EXPECT_EQ(call_ok(*db_, "get_profile"), defaults());
  EXPECT_EQ(call_ok(*db_, "get_profile", "[1,2]"), defaults());
  EXPECT_EQ(settings_rows(), 0);
}

TEST_F(ProfileCommandsTest, StoredTextsReadStrictlyWithDefaultsForAbsentKeys) {
  Json partial = defaults();
  partial["doctorName"] = "Dr Amel";
  partial["showPrices"] = true;
  struct Case {
    std::string stored;
    Json expected;
  };
  // Each text is read as a whole. A wrong type, a repeated key (even inside an unknown nested
  // object), trailing text or a leading byte-order mark gives the defaults, never a partly read
  // profile.
  const Case cases[] = {
      {R"({"doctorName":"Dr Amel","showPrices":true})", partial},
      {R"({"doctorName":"Dr Amel","showPrices":"true"})", defaults()},
      {R"({"doctorName":"Dr Amel","doctorName":"Dr B"})", defaults()},
      {R"({"doctorName":"Dr Amel"} trailing)", defaults()},
      {"pas du JSON", defaults()},
      // Only an object is a stored profile.
      {R"(["Dr Amel","Cardiologue"])", defaults()},
      {"\xEF\xBB\xBF" R"({"doctorName":"Dr Amel","showPrices":true})", defaults()},
      {R"({"doctorName":"Dr Amel","other":{"k":1,"k":2}})", defaults()},
  };
  for (const Case& c : cases) {
    store(c.stored);
    EXPECT_EQ(call_ok(*db_, "get_profile"), c.expected) << c.stored;
    // Reading leaves even an unreadable text in place.
    EXPECT_EQ(stored(), std::vector<std::string>{c.stored});
  }
}

TEST_F(ProfileCommandsTest, SavingFillsDefaultsAndKeepsOneRow) {
  Json first = call_ok(*db_, "save_profile", R"({"profile":{"doctorName":"Dr Amel"}})");
  Json expected = defaults();
  expected["doctorName"] = "Dr Amel";
  EXPECT_EQ(first, expected);
  EXPECT_EQ(stored(), std::vector<std::string>{to_compact_text(expected)});

  // This save replaces every field. The empty name overwrites the earlier one, the null logo
  // equals the default, and the unknown key x is dropped, so the answer is the defaults with only
  // the paper size changed.
  Json second = call_ok(*db_, "save_profile",
                        R"({"profile":{"doctorName":"","paperSize":"A5","logo":null,"x":1}})");
  expected = defaults();
  expected["paperSize"] = "A5";
  EXPECT_EQ(second, expected);
  EXPECT_EQ(call_ok(*db_, "get_profile"), expected);
  EXPECT_EQ(stored(), std::vector<std::string>{to_compact_text(expected)});
  EXPECT_EQ(settings_rows(), 1);
}

// The cases are a missing profile key, a null profile, a wrong field type, a null string field,
// and a key repeated inside the profile or at the top level. None of them may leave a row.
TEST_F(ProfileCommandsTest, AnUnreadableArgumentStoresNothing) {
  const char* cases[] = {
      R"({})",
      R"({"profile":null})",
      R"({"profile":{"showPrices":1}})",
      R"({"profile":{"clinic":null}})",
      R"({"profile":{"doctorName":"Dr Amel","doctorName":"Dr B"}})",
      R"({"profile":{"doctorName":"Dr Amel"},"profile":{"doctorName":"Dr B"}})",
  };
  for (const char* args : cases) {
    Answer answer = call(*db_, "save_profile", args);
    ASSERT_FALSE(answer) << args;
  }
  // The refusal carries the reader's own 'struct Profile' text, which shows that the argument's
  // error reaches the caller unchanged.
  Answer typed = call(*db_, "save_profile", R"({"profile":{"showPrices":1}})");
  EXPECT_NE(typed.error().find("struct Profile"), std::string::npos) << typed.error();
  EXPECT_EQ(settings_rows(), 0);
}

// check_logo runs before lock_db, so a remote URL is refused with the French text before anything
// touches the database.
TEST_F(ProfileCommandsTest, ALogoThatIsNoImageOfTheProfileIsRefused) {
  Answer remote = call(*db_, "save_profile",
                       R"({"profile":{"doctorName":"Dr Amel","logo":"http://example.com/l.png"}})");
  ASSERT_FALSE(remote);
  EXPECT_EQ(remote.error(), "Sélectionnez un fichier image (PNG, JPG ou SVG).");
  EXPECT_EQ(settings_rows(), 0);
  // A PNG data URL passes check_logo and is answered exactly as it was given.
  Json kept = call_ok(*db_, "save_profile",
                      R"({"profile":{"doctorName":"Dr Amel","logo":"data:image/png;base64,iVBORw0KGgo="}})");
  EXPECT_EQ(kept["logo"], "data:image/png;base64,iVBORw0KGgo=");
}

}  // namespace
}  // namespace velmora
