/*
 * Tests dispatch for requests that carry a file body, against a test database opened in a
 * temporary directory. Each answer to bytes sent as a body is compared with the answer to the same
 * text sent as a JSON sql argument through testing::call. Other cases check that the body
 * overrides any sql argument, that unreadable argument text is refused under sql, and that only
 * the two sql commands accept a body.
 */
#include "lib/dispatcher.h"

#include <gtest/gtest.h>

#include <string>

#include "db/statement.h"
#include "lib/command_table.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

// One patient row as a dump statement; most cases send it as the body.
const std::string kOneRow =
    "INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (1, 'Trabelsi', "
    "'Amel');\n";

// Builds the argument text that sends a dump as JSON, the path a body answer must match.
std::string sql_args(const std::string& text) {
  Json args = Json::object();
  args["sql"] = text;
  return to_compact_text(args);
}

class DispatchWithBody : public ::testing::Test {
 protected:
  DispatchWithBody() : db_(testing::open_test_database(dir_.path())), ctx_{db_.get(), nullptr} {}

  Answer with_body(const std::string& command, const std::string& args, std::string body) {
    auto answer = dispatch_command(ctx_, command, args, std::move(body));
    EXPECT_TRUE(answer.has_value()) << command;
    // An unknown command turns into a rejected answer, so the comparisons fail as well as the
    // EXPECT above.
    return answer ? *answer : Answer(std::unexpected(std::string("unknown")));
  }

  int64_t count_patients() {
    auto stmt = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM patients");
    EXPECT_TRUE(stmt && *stmt->step());
    return stmt->int64(0);
  }

  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
  CommandContext ctx_;
};

// A file sent as bytes must answer exactly what its text sent as JSON
// answers; bytes that are not UTF-8 reach the command as they are, and it
// refuses them (a replaced byte would read as a character the file holds).
TEST_F(DispatchWithBody, AnswersWhatTheFilesTextAnswers) {
  // The replacement character encoded in UTF-8. A file that really holds it must answer the same
  // as its text, which is why bytes are never replaced on the way in.
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;  // the same file as text
  } cases[] = {
      {"a dump", kOneRow, kOneRow},
      {"a byte-order mark first", "\xEF\xBB\xBF" + kOneRow, kOneRow},
      {"a replacement character in a name",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('Ga" + fffd + "l', 'B');",
       "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('Ga" + fffd + "l', 'B');"},
      {"a refused statement", "INSERT INTO public.e2_pat VALUES (1);",
       "INSERT INTO public.e2_pat VALUES (1);"},
      {"an empty file", "", ""},
  };
  for (const Case& c : cases) {
    const Answer as_json = testing::call(*db_, "preview_patients_sql", sql_args(c.text));
    EXPECT_EQ(with_body("preview_patients_sql", "{}", c.bytes), as_json) << c.what;
  }
  // A byte that is not valid UTF-8 in the name reaches the command unchanged, and the command
  // refuses the file with its own French text.
  const Answer latin1 = with_body(
      "preview_patients_sql", "{}",
      "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('Ga\xEFl', 'B');");
  ASSERT_FALSE(latin1);
  EXPECT_EQ(latin1.error(),
            "Le dump n'est pas en UTF-8 et n'annonce pas d'autre encodage. Refaites-le avec "
            "pg_dump --column-inserts, sans option -E, et importez le fichier tel quel.");
}

TEST_F(DispatchWithBody, TheBodyFillsTheArgumentWhateverTheArgumentsHold) {
  const Answer expected = testing::call(*db_, "preview_patients_sql", sql_args(kOneRow));
  // A sql key in the arguments is overwritten by the body, and an array in place of an object
  // counts as no arguments.
  for (const char* args : {R"({"sql":"INSERT"})", "[1]"}) {
    EXPECT_EQ(with_body("preview_patients_sql", args, kOneRow), expected) << args;
  }
  // An argument text that can't be read is refused as it is without a body.
  for (const char* args : {"not json", "", R"({"a":1,"a":2})"}) {
    const Answer answer = with_body("preview_patients_sql", args, kOneRow);
    ASSERT_FALSE(answer) << args;
    EXPECT_NE(answer.error().find("`sql`"), std::string::npos) << answer.error();
  }
}

TEST_F(DispatchWithBody, CommandsThatTakeNoBodyRefuseOneWithoutRunning) {
  const std::string input = R"({"input":{"firstName":"Amel","lastName":"Trabelsi"}})";
  for (const CommandRow& row : all_commands()) {
    // Only these two commands may name a body argument, and both name it sql.
    const bool takes_body = row.name == "preview_patients_sql" || row.name == "import_patients_sql";
    EXPECT_EQ(row.body_key, takes_body ? "sql" : "") << row.name;
  }
  const Answer answer = with_body("create_patient", input, "x");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "command `create_patient` takes no request body");
  // No patient exists afterwards, so the row refused the body before running.
  EXPECT_EQ(count_patients(), 0);
}

}  // namespace
}  // namespace velmora
