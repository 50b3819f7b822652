#include "db/by_id.h"
#include "db/helpers.h"
#include "db/statement.h"
#include "medications/medication_commands.h"

namespace velmora {
namespace {

constexpr const char* kNotFound = "Médicament introuvable.";
constexpr const char* kNameRequired = "Le nom du médicament est obligatoire.";

constexpr const char* kInsertMedication =
    "INSERT INTO medications (code, name, dci, category, price, ref_price, ap, is_custom, "
    "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8)";

constexpr const char* kUpdateMedication =
    "UPDATE medications SET code = ?1, name = ?2, dci = ?3, category = ?4, price = ?5, "
    "ref_price = ?6, ap = ?7 WHERE id = ?8";

constexpr const char* kSelectIsCustom = "SELECT is_custom FROM medications WHERE id = ?1";

constexpr const char* kDeleteMedication = "DELETE FROM medications WHERE id = ?1";

// A medication's optional texts are never NULL: absent becomes empty.
std::string text_or_empty(const std::optional<std::string>& text) {
  return text ? trim(*text) : std::string();
}

// Binds ?1 to ?7 in the column order shared by the insert and the update.
void bind_fields(Statement& st, const std::string& name, const MedicationInput& in) {
  st.bind(1, searched_text(text_or_empty(in.code)))
      .bind(2, searched_text(name))
      .bind(3, searched_text(text_or_empty(in.dci)))
      .bind(4, text_or_empty(in.category))
      .bind(5, in.price.value_or(0.0))
      .bind(6, in.ref_price.value_or(0.0))
      .bind(7, text_or_empty(in.ap));
}

// The row with that id, read while the caller holds the lock.
Result<Medication> select_medication(sqlite3* conn, int64_t id) {
  auto found = read_by_id<Medication>(conn, kMedicationSelect, id);
  if (!found) return std::unexpected(found.error());
  if (!*found) return fail(kNotFound);
  return std::move(**found);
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

Result<Medication> get_medication(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  return select_medication(lock.conn(), id);
}

Result<Medication> create_medication(DbState& db, MedicationInput input) {
  const std::string name = trim(input.name);
  if (name.empty()) return fail(kNameRequired);
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kInsertMedication);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, name, input);
  st->bind(8, now_timestamp());
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return select_medication(lock.conn(), sqlite3_last_insert_rowid(lock.conn()));
}

Result<Medication> update_medication(DbState& db, int64_t id, MedicationInput input) {
  const std::string name = trim(input.name);
  if (name.empty()) return fail(kNameRequired);
  DbLock lock = lock_db(db);
  auto custom = is_custom_row(lock.conn(), id);
  if (!custom) return std::unexpected(custom.error());
  if (!*custom) return fail(kNotFound);
  if (!**custom) {
    return fail("Les médicaments de la base officielle ne peuvent pas être modifiés.");
  }
  auto st = Statement::prepare(lock.conn(), kUpdateMedication);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, name, input);
  st->bind(8, id);
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return select_medication(lock.conn(), id);
}

Result<void> delete_medication(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto custom = is_custom_row(lock.conn(), id);
  if (!custom) return std::unexpected(custom.error());
  if (!*custom) return fail(kNotFound);
  if (!**custom) {
    return fail("Seuls les médicaments ajoutés manuellement peuvent être supprimés.");
  }
  return run_by_id(lock.conn(), kDeleteMedication, id);
}

}  // namespace velmora
