// One row of the medication catalogue, as every medication command answers it,
// and the statements that read such rows.
//
// Its fields are described once, in kMedicationFields: the row reader, the
// JSON writer and the column list of every statement that reads whole rows
// are built from that table.
#pragma once

#include <cstdint>
#include <string>

#include "db/field_table_sql.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

struct Medication {
  int64_t id = 0;
  std::string code;
  std::string name;
  std::string dci;
  std::string category;
  double price = 0;
  double ref_price = 0;
  std::string ap;
  bool is_custom = false;

  // Reads, by column name, the current row of a statement that selects
  // kMedicationColumns; a missing column or a NULL fails with the database's
  // short text (the schema makes every column NOT NULL).
  static Result<Medication> from_row(const Statement& row);
};

inline constexpr Fields<Medication, 9> kMedicationFields{{
    {"id", "id", &Medication::id},
    {"code", "code", &Medication::code},
    {"name", "name", &Medication::name},
    {"dci", "dci", &Medication::dci},
    {"category", "category", &Medication::category},
    {"price", "price", &Medication::price},
    {"refPrice", "ref_price", &Medication::ref_price},
    {"ap", "ap", &Medication::ap},
    {"isCustom", "is_custom", &Medication::is_custom},
}};

// Every medication query selects exactly these columns.
inline const std::string kMedicationColumns = column_list(kMedicationFields);

// ?1 = the medication's id.
inline const std::string kMedicationSelect =
    "SELECT " + kMedicationColumns + " FROM medications WHERE id = ?1";

// The refusal of a command given an id that no row has.
inline constexpr char kMedicationNotFound[] = "Médicament introuvable.";

// The row with that id, read while the caller holds the connection, or
// kMedicationNotFound, or the database's text.
Result<Medication> read_medication(sqlite3* conn, int64_t id);

// Every field under its key, in the table's order.
void to_json(Json& j, const Medication& m);

}  // namespace velmora
