// One row of the medication catalogue, as every medication command answers it,
// and the statements that read such rows.
#pragma once

#include <cstdint>
#include <string>

#include "db/statement.h"
#include "lib/json.h"

namespace velmora {

// Every medication query selects exactly these columns.
inline constexpr const char* kMedicationColumns =
    "id, code, name, dci, category, price, ref_price, ap, is_custom";

// ?1 = the medication's id.
inline constexpr const char* kMedicationSelect =
    "SELECT id, code, name, dci, category, price, ref_price, ap, is_custom "
    "FROM medications WHERE id = ?1";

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
  // kMedicationColumns.
  static Medication from_row(const Statement& row);
};

void to_json(Json& j, const Medication& m);

}  // namespace velmora
