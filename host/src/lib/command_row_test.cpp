/*
 * Tests how command rows decode arguments and how the command table is shaped. A test command
 * echoes every decoded value back as JSON, so each case either compares the resolved text or
 * checks that the refusal names both the argument key and the command. A record reader accepts an
 * object or a two-element array. Small commands check the null answer, a French failure text and a
 * missing database state. The table tests compare the table's names with those that api.ts sends,
 * and check that lookup matches only exact names.
 */
#include "lib/command_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "db/db_state.h"
#include "lib/command_table.h"
#include "lib/dispatcher.h"

namespace velmora {
namespace {

// A command that echoes what the decoding handed it.
Result<Json> echo(DbState&, std::string query, std::optional<int64_t> limit, int64_t id,
                  uint32_t minutes) {
  // The expected texts list keys in insertion order, so these comparisons rely on Json keeping
  // that order.
  Json j;
  j["query"] = query;
  // An absent limit becomes JSON null, so the expected texts can tell it from 0.
  j["limit"] = limit ? Json(*limit) : Json();
  j["id"] = id;
  j["minutes"] = minutes;
  return j;
}

struct Pair {
  std::string a;
  int64_t b = 0;
};

std::expected<Pair, std::string> read_pair(const Json& v) {
  // The array form fills both fields in order, so ["y",3] gives a="y", b=3. The object form needs
  // a string "a" and defaults b to 0.
  if (v.is_array() && v.size() == 2 && v[0].is_string() && v[1].is_number_integer()) {
    return Pair{v[0].get<std::string>(), v[1].get<int64_t>()};
  }
  if (v.is_object() && v.contains("a") && v["a"].is_string()) {
    return Pair{v["a"].get<std::string>(), v.value("b", int64_t{0})};
  }
  // The reason names the record; the refusal test looks for "struct Pair".
  return std::unexpected(std::string("struct Pair: expected an object or an array"));
}

void to_json(Json& j, const Pair& p) {
  j = Json::object();
  j["a"] = p.a;
  j["b"] = p.b;
}

Result<Pair> take_pair(DbState&, Pair p) { return p; }
Result<void> nothing(DbState&) { return {}; }
Result<void> refuse(DbState&) { return fail("Patient introuvable."); }

// Goes through run_command so each case is parsed from text as the shell does. A null db reaches
// the missing state refusal.
Answer run(const CommandRow& row, DbState* db, const std::string& args_text) {
  CommandContext ctx{db, nullptr};
  return run_command(row, ctx, args_text);
}

TEST(CommandRowTest, DecodesEachKindAsTheTableSays) {
  DbState db;
  const CommandRow row = db_command<&echo>("echo_command", OptionalText{"query"},
                                           OptionalInt{"limit"}, RequiredInt{"id"},
                                           UnsignedInt32{"minutes"});
  struct Case {
    const char* args;
    const char* resolved;  // null when rejected
    const char* rejected_contains;
  };
  // The third case carries the extra keys db and extra, which decoding ignores.
  // 9223372036854775807 and 4294967295 are the largest values RequiredInt and UnsignedInt32
  // accept, and later cases refuse one more than each.
  const Case cases[] = {
      {R"({"id":1,"minutes":0})", R"({"query":"","limit":null,"id":1,"minutes":0})", nullptr},
      {R"({"query":null,"limit":null,"id":-7,"minutes":4294967295})",
       R"({"query":"","limit":null,"id":-7,"minutes":4294967295})", nullptr},
      {R"({"query":"ab","limit":1000,"id":9223372036854775807,"minutes":5,"db":3,"extra":true})",
       R"({"query":"ab","limit":1000,"id":9223372036854775807,"minutes":5})", nullptr},
      {R"({"minutes":0})", nullptr, "`id`"},
      {R"({"id":"5","minutes":0})", nullptr, "`id`"},
      {R"({"id":3.5,"minutes":0})", nullptr, "`id`"},
      {R"({"id":1e2,"minutes":0})", nullptr, "`id`"},
      {R"({"id":9223372036854775808,"minutes":0})", nullptr, "`id`"},
      {R"({"id":null,"minutes":0})", nullptr, "`id`"},
      {R"({"id":1,"minutes":-1})", nullptr, "`minutes`"},
      {R"({"id":1,"minutes":4294967296})", nullptr, "`minutes`"},
      {R"({"id":1,"minutes":null})", nullptr, "`minutes`"},
      {R"({"query":5,"id":1,"minutes":0})", nullptr, "`query`"},
      {R"({"limit":"5","id":1,"minutes":0})", nullptr, "`limit`"},
      // The first refusal is the one reported.
      {R"({"query":[],"id":"x"})", nullptr, "`query`"},
      // A text that cannot be read refuses the first argument with the reason.
      {R"({"id":1,"minutes":0,"id":2})", nullptr,
       "invalid argument `query` of command `echo_command`: Texte JSON illisible : la clé « id » "
       "est donnée deux fois."},
      {R"({"id":1,"minutes":0,"extra":{"k":1,"k":1}})", nullptr, "« k » est donnée deux fois"},
      {R"({"id":1,"minutes":1e400})", nullptr, "le nombre 1e400 est hors limites"},
      {R"({"id":1,"minutes":0)", nullptr, "Texte JSON illisible à l'octet 19."},
      {R"([1,2])", nullptr, "missing required key id"},
      {R"("text")", nullptr, "missing required key id"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Answer answer = run(row, &db, c.args);
    if (c.resolved) {
      ASSERT_TRUE(answer.has_value()) << answer.error();
      EXPECT_EQ(*answer, c.resolved);
    } else {
      ASSERT_FALSE(answer.has_value()) << *answer;
      // Every refusal must name both the argument and the command.
      EXPECT_NE(answer.error().find(c.rejected_contains), std::string::npos) << answer.error();
      EXPECT_NE(answer.error().find("echo_command"), std::string::npos) << answer.error();
    }
  }
}

TEST(CommandRowTest, RecordsAreReadAsObjectsOrArraysAndRefusalsNameTheRecord) {
  DbState db;
  const CommandRow row = db_command<&take_pair>("take_pair", RecordArg<Pair, &read_pair>{"input"});
  EXPECT_EQ(run(row, &db, R"({"input":{"a":"x","b":2}})").value(), R"({"a":"x","b":2})");
  EXPECT_EQ(run(row, &db, R"({"input":["y",3]})").value(), R"({"a":"y","b":3})");
  Answer refused = run(row, &db, R"({"input":7})");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("struct Pair"), std::string::npos);
  EXPECT_NE(refused.error().find("`input`"), std::string::npos);
  // Both null and an absent key are refused for a record. decode_record hands null to read_pair,
  // which rejects it; an absent key gets the missing key reason.
  EXPECT_FALSE(run(row, &db, R"({"input":null})"));
  EXPECT_FALSE(run(row, &db, R"({})"));
  // A duplicated key inside the record's value refuses the row's first argument, here input, with
  // the reader's text.
  EXPECT_EQ(run(row, &db, R"({"input":{"a":"x","b":2,"a":"y"}})").error(),
            "invalid argument `input` of command `take_pair`: Texte JSON illisible : la clé « a » "
            "est donnée deux fois.");
}

TEST(CommandRowTest, AnswersNullOnSuccessTheErrorTextOnFailureAndNeedsTheDatabaseState) {
  DbState db;
  // A void result answers the JSON text null.
  EXPECT_EQ(run(db_command<&nothing>("nothing_here"), &db, "{}").value(), "null");
  // Without arguments nothing is read from the text.
  EXPECT_EQ(run(db_command<&nothing>("nothing_here"), &db, R"({"a":1,"a":2})").value(), "null");
  EXPECT_EQ(run(db_command<&refuse>("refuse_this"), &db, "{}").error(), "Patient introuvable.");
  // With no database state the row refuses before any decoding, and the refusal names `db` and the
  // command.
  Answer missing_state = run(db_command<&nothing>("nothing_here"), nullptr, "{}");
  ASSERT_FALSE(missing_state);
  EXPECT_NE(missing_state.error().find("`db`"), std::string::npos);
  EXPECT_NE(missing_state.error().find("nothing_here"), std::string::npos);
}

// The names the page's command object sends: the first argument of each
// invoke<...>("name", ...) in api.ts.
std::set<std::string> commands_the_page_sends() {
  std::ifstream file(VELMORA_TEST_PAGE_API);
  EXPECT_TRUE(file) << VELMORA_TEST_PAGE_API;
  std::stringstream text;
  text << file.rdbuf();
  const std::string api = text.str();
  // Captures the quoted lowercase name after invoke, with or without a type argument list:
  // invoke<T>("a_name", ...) yields a_name.
  static const std::regex kInvoke(R"re(invoke(?:<[^(]*>)?\(\s*"([a-z_]+)")re");
  std::set<std::string> names;
  for (std::sregex_iterator it(api.begin(), api.end(), kInvoke), end; it != end; ++it) {
    names.insert((*it)[1].str());
  }
  return names;
}

TEST(CommandTableTest, HoldsEachCommandOnceAndEveryCommandThePageSends) {
  std::multiset<std::string> rows;
  for (const CommandRow& row : all_commands()) rows.insert(std::string(row.name));
  // A multiset, so a name added twice shows a count above one before the set comparison folds
  // duplicates.
  for (const std::string& name : rows) EXPECT_EQ(rows.count(name), 1u) << name;
  const std::set<std::string> table(rows.begin(), rows.end());
  EXPECT_EQ(table, commands_the_page_sends());
}

TEST(CommandTableTest, NamesMatchExactlyAndUnknownNamesAreNotAnswered) {
  for (const CommandRow& row : all_commands()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(find_command(row.name), &row);
    std::string upper(row.name);
    // Raising the first letter, taken to be a to z, checks that lookup is case-sensitive; the
    // trailing space checks that the whole name must match.
    upper[0] = static_cast<char>(upper[0] - 'a' + 'A');
    EXPECT_EQ(find_command(upper), nullptr);
    EXPECT_EQ(find_command(std::string(row.name) + " "), nullptr);
    // Keeps names within the 9 to 22 characters that command_table.cpp states, under its
    // 32-character index limit.
    EXPECT_GE(row.name.size(), 9u);
    EXPECT_LE(row.name.size(), 22u);
  }
  CommandContext ctx;
  // Unknown and empty names give nullopt even with an empty context, since lookup comes before any
  // state is used.
  EXPECT_FALSE(dispatch_command(ctx, "no_such_command", "{}").has_value());
  EXPECT_FALSE(dispatch_command(ctx, "", "{}").has_value());
}

}  // namespace
}  // namespace velmora
