#include "db/seed.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "db/field_table_sql.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "lib/json.h"

namespace velmora {
namespace {

constexpr const char* kCountMedications = "SELECT COUNT(*) FROM medications";
const std::string kInsertSeedMedication =
    "INSERT INTO medications (" + column_list(kSeedMedicationFields) +
    key_columns(kMedicationSearched) + ", is_custom, created_at) VALUES (" +
    parameter_list(kSeedMedicationFields) + key_values(kMedicationSearched) +
    ", 0, datetime('now'))";

[[noreturn]] void invalid_seed() {
  std::fputs("seed JSON invalide\n", stderr);
  std::abort();
}

std::string seed_text(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) invalid_seed();
  return it->get<std::string>();
}

double seed_number(const Json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) invalid_seed();
  return it->get<double>();
}

Result<bool> catalogue_is_empty(sqlite3* conn) {
  auto count = Statement::prepare(conn, kCountMedications);
  if (!count) return std::unexpected(count.error());
  auto medications = count->first_integer();
  if (!medications) return std::unexpected(medications.error());
  return *medications == 0;
}

// The inserts, inside a transaction already begun.
Result<void> insert_all(sqlite3* conn, const std::vector<SeedMedication>& list) {
  auto insert = Statement::prepare(conn, kInsertSeedMedication);
  if (!insert) return std::unexpected(insert.error());
  for (const SeedMedication& m : list) {
    insert->reset();
    bind_fields(*insert, m, kSeedMedicationFields);
    if (auto r = insert->run(); !r) return r;
  }
  return {};
}

template <class List>
Result<void> seed_with(sqlite3* conn, List&& load) {
  // A filled catalogue needs no write lock: asking for one at every start
  // would make a start wait for, and then fail behind, a long write of
  // another program (an import).
  auto empty_before = catalogue_is_empty(conn);
  if (!empty_before) return std::unexpected(empty_before.error());
  if (!*empty_before) return {};
  // Counting again inside the write transaction keeps a second program that
  // starts at the same moment from filling the table twice.
  auto tx = Transaction::begin(conn, "BEGIN IMMEDIATE");
  if (!tx) return std::unexpected(tx.error());
  auto empty = catalogue_is_empty(conn);
  if (!empty) return std::unexpected(empty.error());
  if (!*empty) return {};  // the transaction rolls back: nothing was written
  if (auto r = insert_all(conn, load()); !r) return r;
  return tx->commit();
}

}  // namespace

std::vector<SeedMedication> read_seed_list(std::string_view json) {
  Json parsed = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_array()) invalid_seed();
  std::vector<SeedMedication> list;
  list.reserve(parsed.size());
  for (const Json& object : parsed) {
    if (!object.is_object()) invalid_seed();
    SeedMedication& m = list.emplace_back();
    for_each_field(m, kSeedMedicationFields, [&](const Field<SeedMedication>& field, auto& value) {
      using T = std::remove_cvref_t<decltype(value)>;
      if constexpr (std::is_same_v<T, std::string>) {
        value = seed_text(object, field.key);
      } else if constexpr (std::is_same_v<T, double>) {
        value = seed_number(object, field.key);
      } else {
        invalid_seed();  // the list holds texts and numbers only
      }
    });
  }
  return list;
}

Result<void> seed_medications(sqlite3* conn, const std::vector<SeedMedication>& list) {
  return seed_with(conn, [&list]() -> const std::vector<SeedMedication>& { return list; });
}

Result<void> seed_medications(sqlite3* conn) {
  return seed_with(conn, [] { return read_seed_list(seed_json()); });
}

}  // namespace velmora
