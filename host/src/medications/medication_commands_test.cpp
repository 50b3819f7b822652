/*
 * Tests the medication commands through the JSON dispatcher on a test database whose medications
 * table is emptied first, so each test sees only its own rows. The listing tests pin the ranking,
 * the category filter, literal wildcards, the page bounds and the id tiebreak. The edit tests pin
 * how input is trimmed and defaulted, which refusal comes back with which text, that refusals
 * write nothing, and that only rows the user added can be changed or deleted. Official rows are
 * inserted with plain SQL, added rows only through create_medication.
 */
#include "medications/medication_commands.h"

#include <gtest/gtest.h>

#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

// A database whose catalogue holds only the rows a test puts there.
class MedicationCommandsTest : public ::testing::Test {
 protected:
  // Emptying the table after opening removes whatever rows the test database starts with, so
  // counts and pages depend only on each test's inserts.
  void SetUp() override {
    db_ = testing::open_test_database(dir_.path());
    exec("DELETE FROM medications");
  }

  // A failed batch is reported with the database's message; ASSERT_TRUE ends only this helper, and
  // the test goes on.
  void exec(const std::string& sql) {
    auto done = exec_batch(db_->conn, sql.c_str());
    ASSERT_TRUE(done) << done.error().message;
  }

  // A row of the official list.
  int64_t add_official(const std::string& code, const std::string& name, const std::string& dci,
                       const std::string& category = "E") {
    // Prices and ap are fixed, and is_custom 0 makes the row official, the kind update and delete
    // refuse; the new id comes from the connection's last insert.
    auto st = Statement::prepare(db_->conn,
                                 "INSERT INTO medications (code, name, dci, category, price, "
                                 "ref_price, ap, is_custom, created_at) "
                                 "VALUES (?1, ?2, ?3, ?4, 1.5, 1.2, 'O', 0, datetime('now'))");
    EXPECT_TRUE(st);
    st->bind(1, code).bind(2, name).bind(3, dci).bind(4, category);
    EXPECT_TRUE(st->run());
    return sqlite3_last_insert_rowid(db_->conn);
  }

  std::vector<std::string> names(const Json& page) {
    std::vector<std::string> out;
    for (const Json& item : page["items"]) out.push_back(item["name"].get<std::string>());
    return out;
  }

  // The raw row count, read straight from the table, lets a test check that a refused create
  // inserted nothing.
  int64_t count_rows() {
    auto st = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM medications");
    EXPECT_TRUE(st && *st->step());
    return st->int64(0);
  }

  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
};

// Exact code, then name prefix, then DCI prefix, then mere containment, each rank by name; the
// untrimmed, upper-case "  PARA\t" must rank exactly as "para".
TEST_F(MedicationCommandsTest, RanksExactCodeThenNamePrefixThenDciPrefix) {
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
  const Case cases[] = {
      {"100200", {"Zyrtec 10 mg", "Abc 100200"}},
      {"para", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      {"  PARA\t", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      {"", {"Abc 100200", "Antiparasitaire", "Doliprane 1 g", "Efferalgan",
            "Paracétamol Biogaran", "Zyrtec 10 mg"}},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", Json{{"query", c.query}}.dump());
    EXPECT_EQ(names(page), c.expected) << c.query;
    EXPECT_EQ(page["total"], c.expected.size()) << c.query;
  }
}

// Category filtering is exact and untrimmed, with "" meaning any category; "vit_" finds Vit_C but
// not VitXC, and "k\\s" (k, backslash, s) finds Back\slash.
TEST_F(MedicationCommandsTest, FiltersByCategoryAsReceivedAndTakesWildcardsLiterally) {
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

// With 600 rows, the limit is brought into 1 to 500 with 50 by default, a negative or null offset
// becomes 0, offset 590 leaves the last 10 rows, and past the end the page is empty; total is 600
// in every case.
TEST_F(MedicationCommandsTest, BoundsThePageAndCountsEveryMatch) {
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

// Two rows tied on rank and name are ordered by id, so pages of one row show each exactly once.
TEST_F(MedicationCommandsTest, RowsOfTheSameNamePageByIdWithoutRepeats) {
  const int64_t first = add_official("1", "Aspégic 500", "Acétylsalicylate");
  const int64_t second = add_official("2", "Aspégic 500", "Acétylsalicylate");
  Json page1 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":0})");
  Json page2 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":1})");
  EXPECT_EQ(page1["items"][0]["id"], first);
  EXPECT_EQ(page2["items"][0]["id"], second);
}

// Trimming, defaults and refusals of create_medication, and that a refused create leaves the table
// as it was.
TEST_F(MedicationCommandsTest, CreatesWithDefaultsAndTrimmedTexts) {
  Json only_name = call_ok(*db_, "create_medication", R"({"input":{"name":"  Smecta  "}})");
  const std::string id = std::to_string(only_name["id"].get<int64_t>());
  // The exact JSON text pins the key names and their order, which is kMedicationFields' order,
  // absent texts as "", absent prices as 0.0, and isCustom true for a created row.
  EXPECT_EQ(only_name.dump(), R"({"id":)" + id +
                                  R"(,"code":"","name":"Smecta","dci":"","category":"",)"
                                  R"("price":0.0,"refPrice":0.0,"ap":"","isCustom":true})");
  // get_medication answers the same object that create_medication returned for the row.
  EXPECT_EQ(call_ok(*db_, "get_medication", Json{{"id", only_name["id"]}}.dump()), only_name);

  // The input may also come as an array read by position: the assertions below show code first,
  // DCI third, then price, refPrice and ap at the end. The no-break space and newline around 123
  // are trimmed, and a negative price is kept.
  Json full = call_ok(*db_, "create_medication",
                      R"({"input":["\u00a0123\n","X","  d ","V",-2.5,3,"N"]})");
  EXPECT_EQ(full["code"], "123");
  EXPECT_EQ(full["dci"], "d");
  EXPECT_EQ(full["price"], -2.5);
  EXPECT_EQ(full["refPrice"], 3.0);
  EXPECT_EQ(full["ap"], "N");

  const int64_t before = count_rows();
  // A name of only whitespace trims to empty and is refused with the command's own text.
  EXPECT_EQ(call(*db_, "create_medication", R"({"input":{"name":" \t"}})"),
            std::unexpected(std::string("Le nom du médicament est obligatoire.")));
  // With no name at all the input does not deserialize; the error comes from the argument reader
  // and names the MedicationInput type instead of the French refusal.
  Answer no_name = call(*db_, "create_medication", R"({"input":{"code":"1"}})");
  ASSERT_FALSE(no_name);
  EXPECT_NE(no_name.error().find("struct MedicationInput"), std::string::npos);
  // A price given as a JSON string is refused as well.
  EXPECT_FALSE(call(*db_, "create_medication", R"({"input":{"name":"A","price":"3"}})"));
  // 1e400 is beyond the range of a double, so the JSON reader refuses the argument with its own
  // text.
  EXPECT_EQ(call(*db_, "create_medication", R"({"input":{"name":"A","price":1e400}})"),
            std::unexpected(std::string("invalid argument `input` of command `create_medication`: "
                                        "Texte JSON illisible : le nombre 1e400 est hors limites.")));
  // None of the refusals above inserted a row.
  EXPECT_EQ(count_rows(), before);
}

// Update and delete refuse official rows and unknown ids with distinct texts, and leave the
// official row as it was.
TEST_F(MedicationCommandsTest, ChangesOnlyAddedRows) {
  const int64_t official = add_official("777", "Officiel", "dci");
  Json official_before = call_ok(*db_, "get_medication", Json{{"id", official}}.dump());
  Json added = call_ok(*db_, "create_medication",
                       R"({"input":{"name":"Ajouté","code":"5","price":4,"ap":"O"}})");
  const std::string added_id = std::to_string(added["id"].get<int64_t>());
  const std::string official_id = std::to_string(official);

  struct Case {
    const char* command;
    std::string args;
    const char* refusal;
  };
  const Case refusals[] = {
      {"update_medication", R"({"id":)" + official_id + R"(,"input":{"name":"X"}})",
       "Les médicaments de la base officielle ne peuvent pas être modifiés."},
      {"delete_medication", R"({"id":)" + official_id + "}",
       "Seuls les médicaments ajoutés manuellement peuvent être supprimés."},
      {"update_medication", R"({"id":99999,"input":{"name":"X"}})", "Médicament introuvable."},
      {"delete_medication", R"({"id":99999})", "Médicament introuvable."},
      {"get_medication", R"({"id":99999})", "Médicament introuvable."},
      // A blank name is refused before the id is looked at.
      {"update_medication", R"({"id":99999,"input":{"name":""}})",
       "Le nom du médicament est obligatoire."},
  };
  for (const Case& c : refusals) {
    EXPECT_EQ(call(*db_, c.command, c.args), std::unexpected(std::string(c.refusal)))
        << c.command << " " << c.args;
  }
  EXPECT_EQ(call_ok(*db_, "get_medication", Json{{"id", official}}.dump()), official_before);

  // Update replaces every field: fields absent from the input are emptied or zeroed, not kept, and
  // isCustom stays true.
  Json changed = call_ok(*db_, "update_medication",
                         R"({"id":)" + added_id + R"(,"input":{"name":" Renommé ","dci":"D"}})");
  EXPECT_EQ(changed["name"], "Renommé");
  EXPECT_EQ(changed["dci"], "D");
  EXPECT_EQ(changed["code"], "");      // absent text: emptied
  EXPECT_EQ(changed["price"], 0.0);    // absent price: 0
  EXPECT_EQ(changed["ap"], "");
  EXPECT_EQ(changed["isCustom"], true);

  // A successful delete answers JSON null, and the row is then unknown to get_medication.
  EXPECT_EQ(call(*db_, "delete_medication", R"({"id":)" + added_id + "}"),
            Answer(std::string("null")));
  EXPECT_EQ(call(*db_, "get_medication", R"({"id":)" + added_id + "}"),
            std::unexpected(std::string("Médicament introuvable.")));
}

// Deleting a user's row keeps the prescription lines that point at it: medication_id still holds
// the old id, and the name and DCI copied into the line stay readable.
TEST_F(MedicationCommandsTest, DeletingAnAddedMedicationKeepsPrescriptionLines) {
  Json added = call_ok(*db_, "create_medication", R"({"input":{"name":"Ajouté","dci":"D"}})");
  const int64_t id = added["id"].get<int64_t>();
  exec(
      "INSERT INTO patients (id, first_name, last_name, created_at, updated_at) "
      "VALUES (1, 'A', 'B', 't', 't');"
      "INSERT INTO prescriptions (id, number, patient_id, date, created_at, updated_at) "
      "VALUES (1, 'ORD-2026-0001', 1, '2026-01-02', 't', 't');"
      "INSERT INTO prescription_items (prescription_id, medication_id, medication_name, dci) "
      "VALUES (1, " + std::to_string(id) + ", 'Ajouté', 'D');");
  ASSERT_TRUE(call(*db_, "delete_medication", Json{{"id", id}}.dump()));
  auto st = Statement::prepare(
      db_->conn, "SELECT medication_id, medication_name, dci FROM prescription_items");
  ASSERT_TRUE(st && *st->step());
  EXPECT_EQ(st->int64(0), id);
  EXPECT_EQ(st->text(1), "Ajouté");
  EXPECT_EQ(st->text(2), "D");
}

}  // namespace
}  // namespace velmora
