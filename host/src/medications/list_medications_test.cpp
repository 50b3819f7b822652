/*
 * Drives the list_medications command through the JSON command dispatcher on a catalogue the
 * fixture fills row by row, checking each page's names in order together with its total. Worded
 * queries are matched in memory, while empty queries and category-only calls run the SQL
 * statement, so the cases hold both paths to one order. The last test writes through a second
 * connection to check that the kept keys follow the file.
 */
#include "medications/medication_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/catalogue_test_fixture.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call_ok;

class ListMedicationsTest : public testing::CatalogueTest {
 protected:
  // The names of an answered page's items, in the page's order, so a whole ranking compares in one
  // assertion.
  std::vector<std::string> names(const Json& page) {
    std::vector<std::string> out;
    for (const Json& item : page["items"]) out.push_back(item["name"].get<std::string>());
    return out;
  }
};

// For "100200", Zyrtec's code equals the query (rank 0) while Abc's name only contains it (rank
// 3). For "para", a name prefix (rank 1) beats the two DCI prefixes (rank 2, then by name), and
// Antiparasitaire, which only contains it, comes last.
TEST_F(ListMedicationsTest, RanksExactCodeThenNamePrefixThenDciPrefix) {
  add_official("100200", "Zyrtec 10 mg", "Cétirizine");
  add_official("999999", "Abc 100200", "Abc");
  add_official("300001", "Antiparasitaire", "Mébendazole");
  add_official("300002", "Doliprane 1 g", "Paracétamol");
  add_official("300003", "Paracétamol Biogaran", "Paracétamol");
  add_official("300004", "Efferalgan", "PARACÉTAMOL codéine");

  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  // "codeine paracetamol" needs both words, in any order and in any key, and only Efferalgan's DCI
  // holds both; the empty query has no word, so every row is listed by name.
  const Case cases[] = {
      {"100200", {"Zyrtec 10 mg", "Abc 100200"}},
      {"para", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      {"  PARA\t", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      // Without regard to case or accents, in the ranks as in the matches.
      {"paracetamol", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan"}},
      {"CÉTIRIZINE", {"Zyrtec 10 mg"}},
      {"codeine paracetamol", {"Efferalgan"}},
      {"", {"Abc 100200", "Antiparasitaire", "Doliprane 1 g", "Efferalgan",
            "Paracétamol Biogaran", "Zyrtec 10 mg"}},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", Json{{"query", c.query}}.dump());
    EXPECT_EQ(names(page), c.expected) << c.query;
    EXPECT_EQ(page["total"], c.expected.size()) << c.query;
  }
}

TEST_F(ListMedicationsTest, FiltersByCategoryAsReceivedAndTakesWildcardsLiterally) {
  add_official("1", "Vit_C 500", "Acide ascorbique", "E");
  add_official("2", "VitXC 500", "Acide ascorbique", "I");
  add_official("3", "Crème 100% pure", "Urée", "V");
  add_official("4", "Back\\slash", "", "");

  struct Case {
    const char* args;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"({"category":"e"})", {}},
      {R"({"category":" E"})", {}},
      {R"({"category":"E"})", {"Vit_C 500"}},
      {R"({"category":""})", {"Back\\slash", "Crème 100% pure", "Vit_C 500", "VitXC 500"}},
      {R"({"query":"t_c"})", {"Vit_C 500"}},
      {R"({"query":"vit_"})", {"Vit_C 500"}},
      {R"({"query":"0%"})", {"Crème 100% pure"}},
      {R"({"query":"%"})", {"Crème 100% pure"}},
      {R"({"query":"k\\s"})", {"Back\\slash"}},
      {R"({"query":"vit","category":"I"})", {"VitXC 500"}},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", c.args);
    EXPECT_EQ(names(page), c.expected) << c.args;
    EXPECT_EQ(page["total"], c.expected.size()) << c.args;
  }
}

// Zero-padded names make name order follow insertion. The limit is raised to 1 and cut to 500; a
// null limit or offset and a negative offset give 50 rows from the start; an offset at or past 600
// gives an empty page, yet total stays 600.
TEST_F(ListMedicationsTest, BoundsThePageAndCountsEveryMatch) {
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
      "INSERT INTO medications (code, name, is_custom, created_at) "
      "SELECT printf('%06d', i), printf('Med %04d', i), 0, datetime('now') FROM n");
  struct Case {
    const char* args;
    size_t items;
    const char* first;
  };
  const Case cases[] = {
      {"{}", 50, "Med 0001"},
      {R"({"limit":0})", 1, "Med 0001"},
      {R"({"limit":-3})", 1, "Med 0001"},
      {R"({"limit":10000})", 500, "Med 0001"},
      {R"({"limit":null,"offset":null})", 50, "Med 0001"},
      {R"({"offset":-5})", 50, "Med 0001"},
      {R"({"offset":590})", 10, "Med 0591"},
      {R"({"offset":600})", 0, nullptr},
      {R"({"offset":5000})", 0, nullptr},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", c.args);
    EXPECT_EQ(page["items"].size(), c.items) << c.args;
    EXPECT_EQ(page["total"], 600) << c.args;
    if (c.first) {
      EXPECT_EQ(page["items"][0]["name"], c.first) << c.args;
    }
  }
}

// Equal rank and name leave the id to decide, so the earlier insert fills page 1 and the later one
// page 2, with no row on both.
TEST_F(ListMedicationsTest, RowsOfTheSameNamePageByIdWithoutRepeats) {
  const int64_t first = add_official("1", "Aspégic 500", "Acétylsalicylate");
  const int64_t second = add_official("2", "Aspégic 500", "Acétylsalicylate");
  Json page1 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":0})");
  Json page2 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":1})");
  EXPECT_EQ(page1["items"][0]["id"], first);
  EXPECT_EQ(page2["items"][0]["id"], second);
}

// The earlier id puts abc before ABC, whose names are equal under NOCASE; Éa and éa follow Zed
// because UTF-8 starts accented letters with a byte above every ASCII one.
TEST_F(ListMedicationsTest, OrdersNamesOfOneRankAsTheDatabaseComparesThemWithoutCase) {
  // Every row ranks alike (its DCI begins with the query): the names decide,
  // ASCII letters without regard to case, other letters by their bytes, the
  // shorter first, then the id.
  for (const char* name : {"Zed", "abc", "Éa", "ABD", "éa", "Ab", "ABC"}) {
    add_official("", name, "Commun");
  }
  Json page = call_ok(*db_, "list_medications", R"({"query":"commun"})");
  EXPECT_EQ(names(page), (std::vector<std::string>{"Ab", "abc", "ABC", "ABD", "Zed", "Éa", "éa"}));
}

TEST_F(ListMedicationsTest, SearchesTheCatalogueAsTheFileStandsAfterEveryWrite) {
  const int64_t doliprane = add_official("1", "Doliprane 500", "Paracétamol");
  Json page = call_ok(*db_, "list_medications", R"({"query":"doli"})");
  EXPECT_EQ(names(page), std::vector<std::string>{"Doliprane 500"});

  // Another program adds a row with its key and one without: a row whose key
  // is missing is not found until this program writes its keys.
  sqlite3* other = nullptr;
  // A second connection, outside this program's DbState, writes the same file as another program
  // would.
  ASSERT_EQ(sqlite3_open(db_->db_path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT INTO medications (code, name, created_at, name_key, dci_key, "
                         "code_key) VALUES ('2', 'Dolimax', '2026-01-01', 'dolimax', '', '2');"
                         "INSERT INTO medications (code, name, created_at) VALUES ('3', "
                         "'Dolko', '2026-01-01')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Dolimax, written with its keys, is found at once after the outside write; Dolko, without keys,
  // is missed even by "dol", so the total stays 2.
  page = call_ok(*db_, "list_medications", R"({"query":"doli"})");
  EXPECT_EQ(names(page), (std::vector<std::string>{"Dolimax", "Doliprane 500"}));
  EXPECT_EQ(page["total"], 2);
  EXPECT_EQ(call_ok(*db_, "list_medications", R"({"query":"dol"})")["total"], 2);

  // This program's own writes: a row renamed, and the missing keys written.
  exec("UPDATE medications SET name = 'Dolirhume', name_key = search_key('Dolirhume') WHERE id = " +
       std::to_string(doliprane));
  // After this program's own write, Dolko is found too, and the renamed row appears under its new
  // name.
  page = call_ok(*db_, "list_medications", R"({"query":"dol"})");
  EXPECT_EQ(names(page), (std::vector<std::string>{"Dolimax", "Dolirhume", "Dolko"}));

  ASSERT_EQ(sqlite3_exec(other, "DELETE FROM medications WHERE name = 'Dolimax'", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  // The outside delete drops Dolimax from both the page and the total.
  page = call_ok(*db_, "list_medications", R"({"query":"dol"})");
  EXPECT_EQ(names(page), (std::vector<std::string>{"Dolirhume", "Dolko"}));
  EXPECT_EQ(page["total"], 2);
}

}  // namespace
}  // namespace velmora
