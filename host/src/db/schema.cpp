#include "db/schema.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/composed_texts.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/text_lines.h"

namespace velmora {

// The tables as the first layout made them: every later column is a line of
// kAddedColumns, which run_migrations adds to a new file as to an older one.
const char* const kSchemaBatch = R"sql(
PRAGMA foreign_keys = ON;

CREATE TABLE IF NOT EXISTS patients (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  birth_date TEXT,
  sex TEXT,
  phone TEXT,
  email TEXT,
  address TEXT,
  insurance TEXT,
  allergies TEXT,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS medications (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  code TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL,
  dci TEXT NOT NULL DEFAULT '',
  category TEXT NOT NULL DEFAULT '',
  price REAL NOT NULL DEFAULT 0,
  ref_price REAL NOT NULL DEFAULT 0,
  ap TEXT NOT NULL DEFAULT '',
  is_custom INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_medications_name ON medications(name);
CREATE INDEX IF NOT EXISTS idx_medications_dci ON medications(dci);

CREATE TABLE IF NOT EXISTS prescriptions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  number TEXT NOT NULL UNIQUE,
  patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE RESTRICT,
  date TEXT NOT NULL,
  diagnosis TEXT,
  notes TEXT,
  status TEXT NOT NULL DEFAULT 'final',
  doctor_snapshot TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_prescriptions_patient_date ON prescriptions(patient_id, date, status);

CREATE TABLE IF NOT EXISTS prescription_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  prescription_id INTEGER NOT NULL REFERENCES prescriptions(id) ON DELETE CASCADE,
  medication_id INTEGER,
  medication_name TEXT NOT NULL,
  dci TEXT,
  dosage TEXT,
  posology TEXT,
  duration TEXT,
  quantity TEXT,
  instructions TEXT,
  sort_order INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_items_prescription ON prescription_items(prescription_id);

CREATE TABLE IF NOT EXISTS certificates (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  number TEXT NOT NULL UNIQUE,
  patient_id INTEGER NOT NULL REFERENCES patients(id) ON DELETE RESTRICT,
  kind TEXT NOT NULL DEFAULT 'repos',
  date TEXT NOT NULL,
  start_date TEXT,
  end_date TEXT,
  days INTEGER NOT NULL DEFAULT 0,
  reason TEXT,
  notes TEXT,
  doctor_snapshot TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS idx_certificates_patient_date ON certificates(patient_id, date, kind);

CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS document_counters (
  prefix TEXT PRIMARY KEY,
  counter INTEGER NOT NULL
);

-- Per patient that an import of a legacy dump wrote, the values of the fields
-- that the last import agreed on with the legacy program: what each program
-- changed since is told by its difference from them.
CREATE TABLE IF NOT EXISTS import_bases (
  patient_id INTEGER PRIMARY KEY,
  clinical_record TEXT,
  first_name TEXT,
  last_name TEXT,
  birth_date TEXT,
  sex TEXT,
  phone TEXT,
  email TEXT,
  address TEXT
);
CREATE TRIGGER IF NOT EXISTS import_bases_follow_patients AFTER DELETE ON patients
BEGIN
  DELETE FROM import_bases WHERE patient_id = old.id;
END;
)sql";

namespace {

constexpr const char* kHasColumn =
    "SELECT COUNT(*) > 0 FROM pragma_table_info(?1) WHERE name = ?2";

constexpr const char* kNotesWithMarker =
    "SELECT id, notes FROM patients "
    "WHERE (clinical_record IS NULL OR clinical_record = '') "
    "AND notes LIKE ?1 ESCAPE '\\'";
constexpr const char* kMoveRecordNumber =
    "UPDATE patients SET clinical_record = :clinical_record, notes = :notes WHERE id = :id";

constexpr const char* kLegacyIdIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_patients_legacy_id ON patients(legacy_id)";
constexpr const char* kHasLegacyIdIndex =
    "SELECT COUNT(*) > 0 FROM sqlite_master WHERE type = 'index' "
    "AND name = 'idx_patients_legacy_id'";
constexpr const char* kDuplicateLegacyIds =
    "SELECT legacy_id FROM patients WHERE legacy_id IS NOT NULL "
    "GROUP BY legacy_id HAVING COUNT(*) > 1 ORDER BY legacy_id";
// The duplicated ids named in the message; the count tells of the rest.
constexpr size_t kNamedDuplicates = 10;

// The patients' other indexes, built after the unique one.
constexpr const char* kMigrationIndexes =
    "CREATE INDEX IF NOT EXISTS idx_patients_clinical_record ON patients(clinical_record);"
    "CREATE INDEX IF NOT EXISTS idx_patients_name ON patients("
    "last_name COLLATE NOCASE, first_name COLLATE NOCASE);";

// The patients list's "recently seen first" order reads the documents newest
// first, with their patient.
constexpr const char* kListOrderIndexes =
    "CREATE INDEX IF NOT EXISTS idx_prescriptions_date_patient ON prescriptions(date, patient_id);"
    "CREATE INDEX IF NOT EXISTS idx_certificates_date_patient ON certificates(date, patient_id);";

// The documents' indexes of the first layout: their columns lead the indexes
// by date and patient and by patient and date, so they only slowed each save.
constexpr const char* kReplacedIndexes =
    "DROP INDEX IF EXISTS idx_prescriptions_date; DROP INDEX IF EXISTS idx_prescriptions_patient;"
    "DROP INDEX IF EXISTS idx_certificates_date; DROP INDEX IF EXISTS idx_certificates_patient;";

constexpr const char* kReadSchemaVersion = "PRAGMA user_version";
// The number is the program's own constant; PRAGMA takes no parameter.
const std::string kStampSchemaVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);

// Brings a file stamped below this layout up to it: what each version adds
// is done with the stamp, in one transaction, so it is done exactly once.
Result<void> stamp_schema_version(sqlite3* conn) {
  auto version = stored_schema_version(conn);
  if (!version) return std::unexpected(version.error());
  if (*version >= kSchemaVersion) return {};
  auto tx = Transaction::begin(conn, "BEGIN IMMEDIATE");
  if (!tx) return std::unexpected(tx.error());
  if (*version < 1) {
    if (auto r = compose_stored_texts(conn); !r) return r;
  }
  if (*version < 2) {
    if (auto r = fold_stored_texts(conn); !r) return r;
    if (auto r = exec_batch(conn, kReplacedIndexes); !r) return r;
  }
  if (auto r = exec_batch(conn, kStampSchemaVersion.c_str()); !r) return r;
  return tx->commit();
}

Result<bool> holds(sqlite3* conn, const char* check) {
  auto stmt = Statement::prepare(conn, check);
  if (!stmt) return std::unexpected(stmt.error());
  auto found = stmt->first_integer();
  if (!found) return std::unexpected(found.error());
  return *found != 0;
}

Result<void> add_column_if_missing(sqlite3* conn, const AddedColumn& added) {
  auto check = Statement::prepare(conn, kHasColumn);
  if (!check) return std::unexpected(check.error());
  check->bind(1, added.table).bind(2, added.column);
  auto has = check->first_integer();
  if (!has) return std::unexpected(has.error());
  if (*has != 0) return {};
  // Names can't be bound; these are the program's own constants.
  const std::string add = "ALTER TABLE " + std::string(added.table) + " ADD COLUMN " +
                          std::string(added.column) + " " + std::string(added.type);
  return exec_batch(conn, add.c_str());
}

// The legacy ids that more than one patient carries, in text order. Only a
// file written before the unique index existed can hold any, so they are
// looked for only while that index is missing.
Result<std::vector<std::string>> duplicate_legacy_ids(sqlite3* conn) {
  std::vector<std::string> ids;
  auto indexed = holds(conn, kHasLegacyIdIndex);
  if (!indexed) return std::unexpected(indexed.error());
  if (*indexed) return ids;
  auto select = Statement::prepare(conn, kDuplicateLegacyIds);
  if (!select) return std::unexpected(select.error());
  for (;;) {
    auto row = select->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return ids;
    ids.push_back(select->text(0));
  }
}

std::string duplicates_message(const std::vector<std::string>& ids) {
  std::string message = "des patients partagent un même identifiant de l'ancien logiciel (";
  for (size_t i = 0; i < ids.size() && i < kNamedDuplicates; ++i) {
    if (i > 0) message += ", ";
    message += ids[i];
  }
  if (ids.size() > kNamedDuplicates) {
    message += " et " + std::to_string(ids.size() - kNamedDuplicates) + " autres";
  }
  message += ").";
  return message;
}

struct MovedNumber {
  std::string clinical_record;
  std::optional<std::string> notes;
};

// The file number of the first marker line and the notes without any marker
// line, or nothing when the first marker line carries no value.
std::optional<MovedNumber> extract_record_number(std::string_view notes) {
  std::optional<std::string> value;
  std::string kept;
  bool first_kept = true;
  TextLines lines(notes);
  for (std::string_view line; lines.next(line);) {
    const std::string_view trimmed = trim_view(line);
    if (trimmed.starts_with(kOldFileMarker)) {
      if (!value) value = trim(trimmed.substr(kOldFileMarker.size()));
      continue;
    }
    if (!first_kept) kept.push_back('\n');
    kept.append(line);
    first_kept = false;
  }
  if (!value || value->empty()) return std::nullopt;
  return MovedNumber{std::move(*value), optional_text(kept)};
}

Result<void> move_record_numbers_from_notes(sqlite3* conn) {
  struct Candidate {
    int64_t id;
    std::string notes;
  };
  std::vector<Candidate> candidates;
  {
    auto select = Statement::prepare(conn, kNotesWithMarker);
    if (!select) return std::unexpected(select.error());
    select->bind(1, like_pattern(kOldFileMarker));
    for (;;) {
      auto row = select->step();
      if (!row) return std::unexpected(row.error());
      if (!*row) break;
      candidates.push_back({select->int64(0), select->text(1)});
    }
  }
  if (candidates.empty()) return {};
  auto update = Statement::prepare(conn, kMoveRecordNumber);
  if (!update) return std::unexpected(update.error());
  for (const Candidate& c : candidates) {
    std::optional<MovedNumber> moved = extract_record_number(c.notes);
    if (!moved) continue;
    update->reset();
    update->bind(":clinical_record", moved->clinical_record)
        .bind(":notes", moved->notes)
        .bind(":id", c.id);
    if (auto r = update->run(); !r) return r;
  }
  return {};
}

}  // namespace

Result<int64_t> stored_schema_version(sqlite3* conn) {
  auto stmt = Statement::prepare(conn, kReadSchemaVersion);
  if (!stmt) return std::unexpected(stmt.error());
  return stmt->first_integer();
}

Result<void> run_migrations(sqlite3* conn) {
  for (const AddedColumn& added : kAddedColumns) {
    if (auto r = add_column_if_missing(conn, added); !r) return r;
  }
  if (auto r = exec_batch(conn, kListOrderIndexes); !r) return r;
  // Duplicated legacy ids can't be resolved here without losing a patient's
  // link to the legacy program: the start fails naming them, before any row
  // is changed, with the other indexes built all the same.
  auto duplicates = duplicate_legacy_ids(conn);
  if (!duplicates) return std::unexpected(duplicates.error());
  if (!duplicates->empty()) {
    if (auto r = exec_batch(conn, kMigrationIndexes); !r) return r;
    return fail(duplicates_message(*duplicates));
  }
  if (auto r = move_record_numbers_from_notes(conn); !r) return r;
  if (auto r = exec_batch(conn, kLegacyIdIndex); !r) return r;
  if (auto r = exec_batch(conn, kMigrationIndexes); !r) return r;
  return stamp_schema_version(conn);
}

}  // namespace velmora
