#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "db/by_id.h"
#include "db/field_table_sql.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "db/timestamps.h"
#include "lib/field_table.h"
#include "medications/medication_commands.h"

namespace velmora {
namespace {

constexpr const char* kNameRequired = "Le nom du médicament est obligatoire.";

const std::string kInsertMedication =
    "INSERT INTO medications (" + column_list(kMedicationInputFields) +
    key_columns(kMedicationSearched) + ", is_custom, created_at) VALUES (" +
    parameter_list(kMedicationInputFields) + key_values(kMedicationSearched) + ", 1, :now)";

const std::string kUpdateMedication = "UPDATE medications SET " +
                                      assignment_list(kMedicationInputFields) +
                                      key_assignments(kMedicationSearched) + " WHERE id = :id";

constexpr const char* kSelectIsCustom = "SELECT is_custom FROM medications WHERE id = ?1";

constexpr const char* kDeleteMedication = "DELETE FROM medications WHERE id = ?1";

// Every optional field of the table that `rec` lacks, present with its empty
// value: an empty text, a number 0.
template <class Rec, size_t N>
Rec with_empty_values(Rec rec, const Fields<Rec, N>& fields) {
  for_each_field(rec, fields, [](const Field<Rec>&, auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::optional<std::string>> ||
                  std::is_same_v<T, std::optional<double>>) {
      if (!value) value.emplace();
    }
  });
  return rec;
}

// What the row holds for an input: every text trimmed, the texts that the list
// searches (code, name, DCI) in NFC as it compares them, and every field left
// out or blank as an empty text or a price of 0, since no medication column
// holds NULL. Only a blank name is refused, before the lock is taken, so a
// refusal writes nothing.
Result<MedicationInput> checked_input(MedicationInput in) {
  in = with_empty_values(trimmed_fields(std::move(in), kMedicationInputFields),
                         kMedicationInputFields);
  in.code = searched_text(in.code);
  in.name = searched_text(in.name);
  in.dci = searched_text(in.dci);
  if (in.name.empty()) return fail(kNameRequired);
  return in;
}

// Absent when no row has that id, else whether the user added it.
Result<std::optional<bool>> is_custom_row(sqlite3* conn, int64_t id) {
  auto st = Statement::prepare(conn, kSelectIsCustom);
  if (!st) return std::unexpected(st.error());
  st->bind(1, id);
  auto found = st->step();
  if (!found) return std::unexpected(found.error());
  if (!*found) return std::optional<bool>();
  return std::optional<bool>(st->int64(0) != 0);
}

}  // namespace

Result<Medication> create_medication(DbState& db, MedicationInput input) {
  auto stored = checked_input(std::move(input));
  if (!stored) return std::unexpected(stored.error());
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kInsertMedication);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *stored, kMedicationInputFields);
  st->bind(":now", now_timestamp());
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return read_medication(lock.conn(), sqlite3_last_insert_rowid(lock.conn()));
}

Result<Medication> update_medication(DbState& db, int64_t id, MedicationInput input) {
  auto stored = checked_input(std::move(input));
  if (!stored) return std::unexpected(stored.error());
  DbLock lock = lock_db(db);
  auto custom = is_custom_row(lock.conn(), id);
  if (!custom) return std::unexpected(custom.error());
  if (!*custom) return fail(kMedicationNotFound);
  if (!**custom) {
    return fail("Les médicaments de la base officielle ne peuvent pas être modifiés.");
  }
  auto st = Statement::prepare(lock.conn(), kUpdateMedication);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *stored, kMedicationInputFields);
  st->bind(":id", id);
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return read_medication(lock.conn(), id);
}

Result<void> delete_medication(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto custom = is_custom_row(lock.conn(), id);
  if (!custom) return std::unexpected(custom.error());
  if (!*custom) return fail(kMedicationNotFound);
  if (!**custom) {
    return fail("Seuls les médicaments ajoutés manuellement peuvent être supprimés.");
  }
  return run_by_id(lock.conn(), kDeleteMedication, id);
}

}  // namespace velmora
