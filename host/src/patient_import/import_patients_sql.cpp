#include "patient_import/import_patients_sql.h"

#include <array>
#include <iterator>
#include <string>

#include "db/backup.h"
#include "db/field_table_sql.h"
#include "db/text_rules.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/timestamps.h"
#include "patient_import/dump_reader.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/import_notes.h"
#include "patient_import/patient_fields.h"
#include "patient_import/patient_identity.h"
#include "patient_import/patient_index.h"
#include "patient_import/patient_sync.h"
#include "patient_import/repeated_rows.h"

namespace velmora {
namespace {

// A value bound replaces the stored one; NULL keeps it (the merge binds NULL
// for what it keeps). The notes are always the rebuilt ones; created_at,
// insurance and allergies are never touched.
const std::string kUpdateSql =
    "UPDATE patients SET " +
    joined_columns(kLegacyPatientColumns, [](const std::string& c) { return c + " = COALESCE(:" + c + ", " + c + ")"; }) + ", " +
    "first_name = COALESCE(:first_name, first_name), "
    "last_name = COALESCE(:last_name, last_name), "
    "notes = :notes, "
    "updated_at = COALESCE(:updated_at, updated_at)" +
    kept_key_assignments(kPatientSearched) + " WHERE id = :id";

const std::string kInsertSql =
    "INSERT INTO patients (" + joined_columns(kLegacyPatientColumns, [](const std::string& c) { return c; }) + ", " +
    "first_name, last_name, insurance, allergies, notes, created_at, updated_at" +
    key_columns(kPatientSearched) + ") VALUES (" +
    joined_columns(kLegacyPatientColumns, [](const std::string& c) { return ":" + c; }) + ", " +
    ":first_name, :last_name, NULL, NULL, :notes, :created_at, :updated_at" +
    key_values(kPatientSearched) + ")";

// A stored patient whose legacy id the dump gives to another person keeps
// everything else; the id is freed for that person, and a line says which one
// it held. Later imports keep that line as one of the notes' own.
constexpr const char* kReleaseSql =
    "UPDATE patients SET legacy_id = NULL, "
    "notes = CASE WHEN notes IS NULL OR notes = '' THEN :line ELSE notes || char(10) || :line END "
    "WHERE id = :id";

std::string released_note(std::string_view legacy_id) {
  return "Identifiant " + std::string(legacy_id) +
         " de l'ancien logiciel retiré de cette fiche : il désigne désormais "
         "une autre personne.";
}

constexpr const char* kImportBackupPrefix = "velmora-import";

// The import's page cache, for its one transaction: the patients' indexes are
// written all over, and with SQLite's small default cache most of their pages
// would be written out to the journal and read back many times over.
constexpr int64_t kImportCacheKiB = 64 * 1024;

// Binds a legacy text, absent as NULL. The texts live in the dump, in its
// storage or in the row's notes, all of which outlive the row's step, so
// SQLite need not copy them. A failed binding (a text over SQLite's length
// limit) stops the row before it runs, with SQLite's message.
void bind_text(Statement& stmt, int index, std::string_view text) {
  if (text.empty()) {
    stmt.bind_null(index);
  } else {
    stmt.bind_borrowed(index, text);
  }
}

// The parameter of each of kLegacyPatientColumns in a statement, looked up
// once rather than at every row.
using ColumnParameters = std::array<int, std::size(kLegacyPatientColumns)>;

ColumnParameters column_parameters(const Statement& stmt) {
  ColumnParameters at{};
  for (size_t i = 0; i < at.size(); ++i) {
    at[i] = stmt.parameter((std::string(":") + kLegacyPatientColumns[i].column).c_str());
  }
  return at;
}

void bind_common(Statement& stmt, const ColumnParameters& at, const LegacyPatient& p) {
  for (size_t i = 0; i < at.size(); ++i) bind_text(stmt, at[i], p.*kLegacyPatientColumns[i].member);
}

// Runs a statement whose every parameter was bound for this row, and makes it
// ready for the next, whether the row was written or not.
Result<void> run_row(Statement& stmt) {
  auto written = stmt.run();
  stmt.reset();
  return written;
}

// Where each of kLegacyPatientColumns stands in kSyncFields (-1: a column that
// always follows the dump, the legacy id).
using SyncColumns = std::array<int, std::size(kLegacyPatientColumns)>;

SyncColumns sync_columns() {
  SyncColumns at;
  for (size_t i = 0; i < at.size(); ++i) {
    at[i] = -1;
    for (size_t f = 0; f < kSyncFieldCount; ++f) {
      if (kSyncFields[f].member == kLegacyPatientColumns[i].member) at[i] = static_cast<int>(f);
    }
  }
  return at;
}

struct BaseParameters {
  int patient_id;
  std::array<int, kSyncFieldCount> fields;
};

BaseParameters base_parameters(const Statement& stmt) {
  BaseParameters at{stmt.parameter(":patient_id"), {}};
  for (size_t f = 0; f < kSyncFieldCount; ++f) {
    at.fields[f] = stmt.parameter((std::string(":") + kSyncFields[f].column).c_str());
  }
  return at;
}

// The greatest patient id ever given (AUTOINCREMENT: never given again).
int64_t greatest_patient_id(sqlite3* conn) {
  auto stmt = Statement::prepare(conn, "SELECT seq FROM sqlite_sequence WHERE name = 'patients'");
  if (!stmt || !stmt->step().value_or(false)) return 0;
  return stmt->int64(0);
}

Result<void> run_base(Statement& stmt, const BaseParameters& at, int64_t id,
                      const SyncValues& base) {
  stmt.bind(at.patient_id, id);
  for (size_t f = 0; f < kSyncFieldCount; ++f) bind_text(stmt, at.fields[f], base[f]);
  return run_row(stmt);
}

// The connection's page cache, set larger for as long as it lives.
class LargerPageCache {
 public:
  explicit LargerPageCache(sqlite3* conn) : conn_(conn) {
    auto stmt = Statement::prepare(conn_, "PRAGMA cache_size");
    if (stmt && stmt->step().value_or(false)) previous_ = stmt->int64(0);
    set(-kImportCacheKiB);
  }
  ~LargerPageCache() { set(previous_); }

 private:
  void set(int64_t pages) {
    const std::string sql = "PRAGMA cache_size = " + std::to_string(pages);
    (void)exec_batch(conn_, sql.c_str());
  }
  sqlite3* conn_;
  int64_t previous_ = -2000;  // SQLite's default, 2,000 KiB
};

}  // namespace

Result<ImportResult> import_patients_sql(DbState& db, std::string sql) {
  DbLock lock = lock_db(db);
  sqlite3* conn = lock.conn();
  auto dump = parse_patient_dump(sql);
  if (!dump) return std::unexpected(dump.error());
  if (auto r = drop_repeated_rows(dump->patients); !r) return std::unexpected(r.error());
  // Counted before the index is built, so the two never take memory at once.
  const int64_t duplicate_names = count_duplicate_names(dump->patients);
  auto index = load_patient_index(conn);
  if (!index) return std::unexpected(index.error());
  auto backup = create_backup(conn, db.backup_dir, kImportBackupPrefix);
  if (!backup) return std::unexpected(backup.error());
  const std::string now = now_timestamp();

  const LargerPageCache cache(conn);
  auto transaction = Transaction::begin(conn, "BEGIN DEFERRED");
  if (!transaction) return std::unexpected(transaction.error());
  auto update = Statement::prepare(conn, kUpdateSql);
  if (!update) return std::unexpected(update.error());
  auto insert = Statement::prepare(conn, kInsertSql);
  if (!insert) return std::unexpected(insert.error());
  auto write_base = Statement::prepare(conn, kWriteBaseSql);
  if (!write_base) return std::unexpected(write_base.error());
  // Every parameter looked up once, not at every row.
  const ColumnParameters update_columns = column_parameters(*update);
  const SyncColumns update_merged = sync_columns();
  const int update_first_name = update->parameter(":first_name");
  const int update_last_name = update->parameter(":last_name");
  const int update_notes = update->parameter(":notes");
  const int update_updated_at = update->parameter(":updated_at");
  const int update_id = update->parameter(":id");
  const ColumnParameters insert_columns = column_parameters(*insert);
  const int insert_first_name = insert->parameter(":first_name");
  const int insert_last_name = insert->parameter(":last_name");
  const int insert_notes = insert->parameter(":notes");
  const int insert_created_at = insert->parameter(":created_at");
  const int insert_updated_at = insert->parameter(":updated_at");
  const BaseParameters base_at = base_parameters(*write_base);

  const std::vector<PatientPlacement> placements = index->find_existing_patients(dump->patients);
  // Before any row takes a released legacy id.
  if (!index->released().empty()) {
    auto release = Statement::prepare(conn, kReleaseSql);
    if (!release) return std::unexpected(release.error());
    for (const ReleasedLegacyId& released : index->released()) {
      release->reset();
      release->bind(":id", released.id).bind(":line", released_note(released.legacy_id));
      if (auto r = release->run(); !r) return std::unexpected(r.error());
    }
  }
  ImportResult result;
  // How the file was read comes first, as in the preview.
  if (!dump->reading_note.empty()) result.sync.add_note(std::string(dump->reading_note));
  report_identity(dump->patients, *index, false, result.sync);
  auto written = merge_matched_rows(
      conn, dump->patients, placements, *index, result.sync,
      [&](const RowMerge& merge) -> Result<void> {
        ++result.updated;
        if (merge.write_patient) {
          const LegacyPatient& legacy = dump->patients[merge.row];
          // A field that the merge keeps is bound NULL: the stored value stays.
          for (size_t i = 0; i < update_columns.size(); ++i) {
            const int field = update_merged[i];
            const bool take = field < 0 || merge.take[static_cast<size_t>(field)];
            bind_text(*update, update_columns[i],
                      take ? legacy.*kLegacyPatientColumns[i].member : std::string_view());
          }
          bind_text(*update, update_first_name,
                    merge.take[kFirstNameField] ? legacy.first_name : std::string_view());
          bind_text(*update, update_last_name,
                    merge.take[kLastNameField] ? legacy.last_name : std::string_view());
          bind_text(*update, update_notes, merge.notes);
          bind_text(*update, update_updated_at, legacy.updated_at);
          update->bind(update_id, merge.id);
          if (auto r = run_row(*update); !r) return r;
        }
        if (!merge.write_base) return {};
        return run_base(*write_base, base_at, merge.id, merge.base);
      });
  if (!written) return std::unexpected(written.error());

  // The bases of the new patients are what was inserted: copied in one
  // statement once they all are. Ids only grow, so theirs are the greatest.
  const int64_t stored_before = greatest_patient_id(conn);
  for (size_t i = 0; i < placements.size(); ++i) {
    if (!placements[i].is_new) continue;
    const LegacyPatient& legacy = dump->patients[i];
    bind_common(*insert, insert_columns, legacy);
    bind_text(*insert, insert_first_name,
              legacy.first_name.empty() ? kUnknownFirstName : legacy.first_name);
    bind_text(*insert, insert_last_name,
              legacy.last_name.empty() ? kUnknownLastName : legacy.last_name);
    bind_text(*insert, insert_notes, trim_view(legacy.notes));
    const std::string_view created =
        legacy.created_at.empty() ? std::string_view(now) : legacy.created_at;
    bind_text(*insert, insert_created_at, created);
    bind_text(*insert, insert_updated_at, legacy.updated_at.empty() ? created : legacy.updated_at);
    if (auto r = run_row(*insert); !r) return std::unexpected(r.error());
    ++result.inserted;
  }
  if (result.inserted > 0) {
    auto bases = Statement::prepare(conn, kInsertedBasesSql);
    if (!bases) return std::unexpected(bases.error());
    bases->bind(1, stored_before);
    if (auto r = bases->run(); !r) return std::unexpected(r.error());
  }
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
