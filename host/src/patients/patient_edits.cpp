/*
 * Creates, changes and deletes patients in the database. Create and update both pass the form
 * through checked_input, which trims and normalizes the fields and refuses blank names before any
 * lock is taken. They then bind the fields and the current timestamp into SQL built from the
 * kPatientInputFields table and answer the row as read back. Delete holds the lock while it counts
 * the patient's prescriptions and certificates, and refuses with those counts if either is
 * nonzero.
 */
#include "db/by_id.h"
#include "db/text_rules.h"
#include "db/patient_record.h"
#include "db/field_table_sql.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/timestamps.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

constexpr const char* kNotFound = "Patient introuvable.";
constexpr const char* kNamesRequired = "Le prénom et le nom du patient sont obligatoires.";

// Built from the same field table that bind_fields walks, so the columns and the bound parameters
// stay in step; the search key columns of kPatientSearched are added, and created_at and
// updated_at both take the one :now value.
const std::string kInsertPatient =
    "INSERT INTO patients (" + column_list(kPatientInputFields) + key_columns(kPatientSearched) +
    ", created_at, updated_at) VALUES (" + parameter_list(kPatientInputFields) +
    key_values(kPatientSearched) + ", :now, :now)";

// created_at and legacy_id are not among the assignments, which is why an update leaves both as
// they were.
const std::string kUpdatePatient = "UPDATE patients SET " + assignment_list(kPatientInputFields) +
                                   key_assignments(kPatientSearched) +
                                   ", updated_at = :now WHERE id = :id";

constexpr const char* kCountPrescriptions =
    "SELECT COUNT(*) FROM prescriptions WHERE patient_id = ?1";
constexpr const char* kCountCertificates =
    "SELECT COUNT(*) FROM certificates WHERE patient_id = ?1";
constexpr const char* kDeletePatient = "DELETE FROM patients WHERE id = ?1";

// Every text trimmed and every blank optional one absent; the texts that the
// lists search in NFC, as they are compared.
PatientInput stored_form(PatientInput in) {
  in = trimmed_fields(std::move(in), kPatientInputFields);
  in.first_name = searched_text(in.first_name);
  in.last_name = searched_text(in.last_name);
  in.clinical_record = searched_text(in.clinical_record);
  in.phone = searched_text(in.phone);
  return in;
}

// Checked before the lock is taken, so a refusal writes nothing.
Result<PatientInput> checked_input(PatientInput in) {
  PatientInput stored = stored_form(std::move(in));
  // Tested after trimming, so a first or last name of only spaces or a tab is refused like an
  // empty one.
  if (stored.first_name.empty() || stored.last_name.empty()) return fail(kNamesRequired);
  return stored;
}

// Answers the first integer of a COUNT(*) query bound to the patient id as ?1; a prepare failure
// is passed on as the error.
Result<int64_t> count_documents(sqlite3* conn, const char* sql, int64_t id) {
  auto st = Statement::prepare(conn, sql);
  if (!st) return std::unexpected(st.error());
  st->bind(1, id);
  return st->first_integer();
}

}  // namespace

Result<Patient> create_patient(DbState& db, PatientInput input) {
  auto stored = checked_input(std::move(input));
  if (!stored) return std::unexpected(stored.error());
  // The lock is held from the insert through the read-back, so sqlite3_last_insert_rowid names the
  // row this insert created.
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kInsertPatient);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *stored, kPatientInputFields);
  st->bind(":now", now_timestamp());
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return read_patient(lock.conn(), sqlite3_last_insert_rowid(lock.conn()));
}

Result<Patient> update_patient(DbState& db, int64_t id, PatientInput input) {
  auto stored = checked_input(std::move(input));
  if (!stored) return std::unexpected(stored.error());
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kUpdatePatient);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *stored, kPatientInputFields);
  st->bind(":now", now_timestamp()).bind(":id", id);
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  // An UPDATE that matches no row is not an SQL error; zero changed rows is the only sign of an
  // unknown id, and it becomes the not-found refusal.
  if (sqlite3_changes(lock.conn()) == 0) return fail(kNotFound);
  return read_patient(lock.conn(), id);
}

Result<void> delete_patient(DbState& db, int64_t id) {
  // Both counts and the delete run under the one lock taken here.
  DbLock lock = lock_db(db);
  auto prescriptions = count_documents(lock.conn(), kCountPrescriptions, id);
  if (!prescriptions) return std::unexpected(prescriptions.error());
  auto certificates = count_documents(lock.conn(), kCountCertificates, id);
  if (!certificates) return std::unexpected(certificates.error());
  // Example: 2 prescriptions and 1 certificate give "Ce patient a 2 ordonnance(s) et 1
  // certificat(s).", while 0 and 3 give only the certificate part, without " et ".
  if (*prescriptions > 0 || *certificates > 0) {
    std::string parts;
    if (*prescriptions > 0) parts = std::to_string(*prescriptions) + " ordonnance(s)";
    if (*certificates > 0) {
      if (!parts.empty()) parts += " et ";
      parts += std::to_string(*certificates) + " certificat(s)";
    }
    return fail("Ce patient a " + parts +
                ". Supprimez-les d'abord avant de supprimer le patient.");
  }
  // Reached only when both counts are zero.
  return run_by_id(lock.conn(), kDeletePatient, id);
}

}  // namespace velmora
