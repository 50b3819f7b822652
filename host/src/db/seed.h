// The medication list compiled into the program, and the first-start copy of
// it into the catalogue.
//
// The list is one compact JSON array of objects with the keys code, name, dci,
// category, price, refPrice and ap. A list that can't be read is a broken
// build: reading it aborts with "seed JSON invalide".
#pragma once

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "lib/command_error.h"
#include "lib/field_table.h"

namespace velmora {

struct SeedMedication {
  std::string code;
  std::string name;
  std::string dci;
  std::string category;
  double price = 0;
  double ref_price = 0;
  std::string ap;
};

// Each key of the list's objects, and the catalogue column it fills.
inline constexpr Fields<SeedMedication, 7> kSeedMedicationFields{{
    {"code", "code", &SeedMedication::code},
    {"name", "name", &SeedMedication::name},
    {"dci", "dci", &SeedMedication::dci},
    {"category", "category", &SeedMedication::category},
    {"price", "price", &SeedMedication::price},
    {"refPrice", "ref_price", &SeedMedication::ref_price},
    {"ap", "ap", &SeedMedication::ap},
}};

// The JSON text embedded at build time.
std::string_view seed_json();

// The records of `json`, in list order; aborts when it is not such a list.
std::vector<SeedMedication> read_seed_list(std::string_view json);

// Fills an empty `medications` table with `list` in one transaction, begun
// IMMEDIATE so that two programs starting together can't both fill it. Does
// nothing, and takes no write lock, when the table holds any row. On failure nothing is inserted and the
// database's text is returned.
Result<void> seed_medications(sqlite3* conn, const std::vector<SeedMedication>& list);

// The same with the compiled-in list, read only when the table is empty.
Result<void> seed_medications(sqlite3* conn);

}  // namespace velmora
