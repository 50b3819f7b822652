/*
 * Tests the medication commands by calling them by name with JSON argument text against a
 * catalogue fixture database, then comparing JSON answers or exact error strings. It covers
 * creation with trimming and defaults, and refusals that leave the row count unchanged. It checks
 * that only rows added by hand can be changed or deleted, and that deleting one leaves its
 * prescription lines in place.
 */
#include "medications/medication_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "db/statement.h"
#include "testing/catalogue_test_fixture.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

using MedicationEditsTest = testing::CatalogueTest;

TEST_F(MedicationEditsTest, CreatesWithDefaultsAndTrimmedTexts) {
  // A name-only input: the name is trimmed, absent texts become "", absent prices 0.0, and the row
  // is marked isCustom.
  Json only_name = call_ok(*db_, "create_medication", R"({"input":{"name":"  Smecta  "}})");
  const std::string id = std::to_string(only_name["id"].get<int64_t>());
  // Comparing the dumped text checks key order and number form too, so a price must come out as
  // 0.0, not 0.
  EXPECT_EQ(only_name.dump(), R"({"id":)" + id +
                                  R"(,"code":"","name":"Smecta","dci":"","category":"",)"
                                  R"("price":0.0,"refPrice":0.0,"ap":"","isCustom":true})");
  // Reading the new id back gives the same record that create answered with.
  EXPECT_EQ(call_ok(*db_, "get_medication", Json{{"id", only_name["id"]}}.dump()), only_name);

  Json full = call_ok(*db_, "create_medication",
                      R"({"input":["\u00a0123\n","X","  d ","V",-2.5,3,"N"]})");
  EXPECT_EQ(full["code"], "123");
  EXPECT_EQ(full["dci"], "d");
  EXPECT_EQ(full["price"], -2.5);
  EXPECT_EQ(full["refPrice"], 3.0);
  EXPECT_EQ(full["ap"], "N");

  // Every refusal below must leave this count as it was, as checked at the end.
  const int64_t before = count_rows();
  // A name of only a space and a tab passes the reader but is blank once trimmed, so the command
  // refuses it.
  EXPECT_EQ(call(*db_, "create_medication", R"({"input":{"name":" \t"}})"),
            std::unexpected(std::string("Le nom du médicament est obligatoire.")));
  // A missing name is refused by the record reader, whose message names the struct.
  Answer no_name = call(*db_, "create_medication", R"({"input":{"code":"1"}})");
  ASSERT_FALSE(no_name);
  EXPECT_NE(no_name.error().find("struct MedicationInput"), std::string::npos);
  EXPECT_FALSE(call(*db_, "create_medication", R"({"input":{"name":"A","price":"3"}})"));
  // 1e400 is beyond a double's range, so the JSON text itself is refused, and the message is
  // prefixed with the argument and the command.
  EXPECT_EQ(call(*db_, "create_medication", R"({"input":{"name":"A","price":1e400}})"),
            std::unexpected(std::string("invalid argument `input` of command `create_medication`: "
                                        "Texte JSON illisible : le nombre 1e400 est hors limites.")));
  EXPECT_EQ(count_rows(), before);
}

TEST_F(MedicationEditsTest, ChangesOnlyAddedRows) {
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
  // Each case gives a command, its argument text and the exact refusal; id 99999 matches no row in
  // this database.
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
  // The refused update and delete left the official row exactly as it was.
  EXPECT_EQ(call_ok(*db_, "get_medication", Json{{"id", official}}.dump()), official_before);

  // An update rewrites the whole row from the input, trimming the name as create does.
  Json changed = call_ok(*db_, "update_medication",
                         R"({"id":)" + added_id + R"(,"input":{"name":" Renommé ","dci":"D"}})");
  EXPECT_EQ(changed["name"], "Renommé");
  EXPECT_EQ(changed["dci"], "D");
  EXPECT_EQ(changed["code"], "");      // absent text: emptied
  EXPECT_EQ(changed["price"], 0.0);    // absent price: 0
  EXPECT_EQ(changed["ap"], "");
  EXPECT_EQ(changed["isCustom"], true);

  // A successful delete answers the JSON text null.
  EXPECT_EQ(call(*db_, "delete_medication", R"({"id":)" + added_id + "}"),
            Answer(std::string("null")));
  EXPECT_EQ(call(*db_, "get_medication", R"({"id":)" + added_id + "}"),
            std::unexpected(std::string("Médicament introuvable.")));
}

TEST_F(MedicationEditsTest, DeletingAnAddedMedicationKeepsPrescriptionLines) {
  Json added = call_ok(*db_, "create_medication", R"({"input":{"name":"Ajouté","dci":"D"}})");
  const int64_t id = added["id"].get<int64_t>();
  // Seeds one patient, one prescription and one line that points at the added medication and
  // copies its name and dci.
  exec(
      "INSERT INTO patients (id, first_name, last_name, created_at, updated_at) "
      "VALUES (1, 'A', 'B', 't', 't');"
      "INSERT INTO prescriptions (id, number, patient_id, date, created_at, updated_at) "
      "VALUES (1, 'ORD-2026-0001', 1, '2026-01-02', 't', 't');"
      "INSERT INTO prescription_items (prescription_id, medication_id, medication_name, dci) "
      "VALUES (1, " + std::to_string(id) + ", 'Ajouté', 'D');");
  // Deleting is allowed even though a prescription line still points at the medication.
  ASSERT_TRUE(call(*db_, "delete_medication", Json{{"id", id}}.dump()));
  auto st = Statement::prepare(
      db_->conn, "SELECT medication_id, medication_name, dci FROM prescription_items");
  // The line remains, keeping the deleted id and its own copies of the name and dci.
  ASSERT_TRUE(st && *st->step());
  EXPECT_EQ(st->int64(0), id);
  EXPECT_EQ(st->text(1), "Ajouté");
  EXPECT_EQ(st->text(2), "D");
}

}  // namespace
}  // namespace velmora
