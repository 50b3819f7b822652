#include "patient_import/import_patients_sql.h"

#include "db/backup.h"
#include "db/helpers.h"
#include "db/statement.h"
#include "patient_import/dump_reader.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/import_notes.h"
#include "patient_import/patient_index.h"

namespace velmora {
namespace {

// A value that the dump has replaces the stored one; an absent one keeps it.
// The notes are always the rebuilt ones; created_at, insurance and allergies
// are never touched.
constexpr const char* kUpdateSql =
    "UPDATE patients SET "
    "legacy_id = COALESCE(?1, legacy_id), "
    "clinical_record = COALESCE(?2, clinical_record), "
    "first_name = COALESCE(?3, first_name), "
    "last_name = COALESCE(?4, last_name), "
    "birth_date = COALESCE(?5, birth_date), "
    "sex = COALESCE(?6, sex), "
    "phone = COALESCE(?7, phone), "
    "email = COALESCE(?8, email), "
    "address = COALESCE(?9, address), "
    "notes = ?10, "
    "updated_at = COALESCE(?11, updated_at) "
    "WHERE id = ?12";

constexpr const char* kInsertSql =
    "INSERT INTO patients (legacy_id, clinical_record, first_name, last_name, birth_date, sex, "
    "phone, email, address, insurance, allergies, notes, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10, ?11, ?12)";

constexpr std::string_view kUnknownFirstName = "Pr\xC3\xA9nom inconnu";
constexpr std::string_view kUnknownLastName = "Nom inconnu";

constexpr const char* kImportBackupPrefix = "velmora-import";

// Binds a legacy text, absent as NULL.
void bind_text(Statement& stmt, int index, std::string_view text) {
  if (text.empty()) {
    stmt.bind_null(index);
  } else {
    stmt.bind(index, text);
  }
}

void bind_common(Statement& stmt, const LegacyPatient& p) {
  bind_text(stmt, 1, p.legacy_id);
  bind_text(stmt, 2, p.clinical_record);
  bind_text(stmt, 5, p.birth_date);
  bind_text(stmt, 6, p.sex);
  bind_text(stmt, 7, p.phone);
  bind_text(stmt, 8, p.email);
  bind_text(stmt, 9, p.address);
}

}  // namespace

Result<ImportResult> import_patients_sql(DbState& db, std::string sql) {
  DbLock lock = lock_db(db);
  sqlite3* conn = lock.conn();
  auto dump = parse_patient_dump(sql);
  if (!dump) return std::unexpected(dump.error());
  // Counted before the index is built, so the two never take memory at once.
  const int64_t duplicate_names = count_duplicate_names(dump->patients);
  auto index = load_patient_index(conn);
  if (!index) return std::unexpected(index.error());
  index->reserve(dump->patients.size());
  auto backup = create_backup(conn, db.backup_dir, kImportBackupPrefix);
  if (!backup) return std::unexpected(backup.error());
  const std::string now = now_timestamp();

  auto transaction = Transaction::begin(conn, "BEGIN DEFERRED");
  if (!transaction) return std::unexpected(transaction.error());
  auto update = Statement::prepare(conn, kUpdateSql);
  if (!update) return std::unexpected(update.error());
  auto insert = Statement::prepare(conn, kInsertSql);
  if (!insert) return std::unexpected(insert.error());

  ImportResult result;
  for (const LegacyPatient& legacy : dump->patients) {
    const auto existing = index->find_existing_patient(legacy);
    const std::string notes =
        rebuilt_notes(existing ? index->notes_of(*existing) : std::string_view(), legacy.notes);
    int64_t id;
    if (existing) {
      id = *existing;
      update->reset();
      bind_common(*update, legacy);
      bind_text(*update, 3, legacy.first_name);
      bind_text(*update, 4, legacy.last_name);
      bind_text(*update, 10, notes);
      bind_text(*update, 11, legacy.updated_at);
      update->bind(12, id);
      if (auto r = update->run(); !r) return std::unexpected(r.error());
      ++result.updated;
    } else {
      insert->reset();
      bind_common(*insert, legacy);
      insert->bind(3, legacy.first_name.empty() ? kUnknownFirstName : legacy.first_name);
      insert->bind(4, legacy.last_name.empty() ? kUnknownLastName : legacy.last_name);
      bind_text(*insert, 10, notes);
      const std::string_view created =
          legacy.created_at.empty() ? std::string_view(now) : legacy.created_at;
      insert->bind(11, created);
      insert->bind(12, legacy.updated_at.empty() ? created : legacy.updated_at);
      if (auto r = insert->run(); !r) return std::unexpected(r.error());
      id = sqlite3_last_insert_rowid(conn);
      ++result.inserted;
    }
    index->remember(legacy, id);
  }
  // No statement of the import may still be running when it commits.
  update->reset();
  insert->reset();
  if (auto r = transaction->commit(); !r) return std::unexpected(r.error());

  result.total = static_cast<int64_t>(dump->patients.size());
  result.duplicate_names = duplicate_names;
  for (const LegacyPatient& legacy : dump->patients) {
    if (legacy.incomplete_name) ++result.incomplete_names;
    if (legacy.invalid_birth_date) ++result.invalid_dates;
  }
  result.backup_path = std::move(*backup);
  return result;
}

}  // namespace velmora
