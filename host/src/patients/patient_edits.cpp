#include "db/by_id.h"
#include "db/helpers.h"
#include "db/records.h"
#include "db/statement.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

constexpr const char* kNotFound = "Patient introuvable.";
constexpr const char* kNamesRequired = "Le prénom et le nom du patient sont obligatoires.";

const std::string kPatientPrescriptions =
    std::string(kPrescriptionSummaryQuery) +
    " WHERE r.patient_id = ?1 ORDER BY r.date DESC, r.id DESC";

const std::string kPatientCertificates =
    std::string(kCertificateSummaryQuery) +
    " WHERE c.patient_id = ?1 ORDER BY c.date DESC, c.id DESC";

constexpr const char* kInsertPatient =
    "INSERT INTO patients (first_name, last_name, clinical_record, birth_date, sex, phone, "
    "email, address, insurance, allergies, notes, created_at, updated_at) "
    "VALUES (:first_name, :last_name, :clinical_record, :birth_date, :sex, :phone, :email, "
    ":address, :insurance, :allergies, :notes, :now, :now)";

constexpr const char* kUpdatePatient =
    "UPDATE patients SET first_name = :first_name, last_name = :last_name, "
    "clinical_record = :clinical_record, birth_date = :birth_date, sex = :sex, phone = :phone, "
    "email = :email, address = :address, insurance = :insurance, allergies = :allergies, "
    "notes = :notes, updated_at = :now WHERE id = :id";

constexpr const char* kCountPrescriptions =
    "SELECT COUNT(*) FROM prescriptions WHERE patient_id = ?1";
constexpr const char* kCountCertificates =
    "SELECT COUNT(*) FROM certificates WHERE patient_id = ?1";
constexpr const char* kDeletePatient = "DELETE FROM patients WHERE id = ?1";

// An input whose names were trimmed and found present.
struct CheckedNames {
  std::string first;
  std::string last;
};

// Checked before the lock is taken, so a refusal writes nothing.
Result<CheckedNames> check_names(const PatientInput& in) {
  CheckedNames names{searched_text(trim(in.first_name)), searched_text(trim(in.last_name))};
  if (names.first.empty() || names.last.empty()) return fail(kNamesRequired);
  return names;
}

// Binds the fields that the insert and the update both write.
void bind_fields(Statement& st, const CheckedNames& names, const PatientInput& in,
                 const std::string& now) {
  st.bind(":first_name", names.first)
      .bind(":last_name", names.last)
      .bind(":clinical_record", searched_text(optional_text(in.clinical_record)))
      .bind(":birth_date", optional_text(in.birth_date))
      .bind(":sex", optional_text(in.sex))
      .bind(":phone", searched_text(optional_text(in.phone)))
      .bind(":email", optional_text(in.email))
      .bind(":address", optional_text(in.address))
      .bind(":insurance", optional_text(in.insurance))
      .bind(":allergies", optional_text(in.allergies))
      .bind(":notes", optional_text(in.notes))
      .bind(":now", now);
}

Result<int64_t> count_documents(sqlite3* conn, const char* sql, int64_t id) {
  auto st = Statement::prepare(conn, sql);
  if (!st) return std::unexpected(st.error());
  st->bind(1, id);
  auto row = st->step();
  if (!row) return std::unexpected(row.error());
  return *row ? st->int64(0) : 0;
}

}  // namespace

Result<PatientDetail> get_patient(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto patient = read_patient(lock.conn(), id);
  if (!patient) return std::unexpected(patient.error());
  auto prescriptions =
      read_all_by_id<PrescriptionSummary>(lock.conn(), kPatientPrescriptions, id);
  if (!prescriptions) return std::unexpected(prescriptions.error());
  auto certificates = read_all_by_id<CertificateSummary>(lock.conn(), kPatientCertificates, id);
  if (!certificates) return std::unexpected(certificates.error());
  return PatientDetail{std::move(*patient), std::move(*prescriptions), std::move(*certificates)};
}

Result<Patient> create_patient(DbState& db, PatientInput input) {
  auto names = check_names(input);
  if (!names) return std::unexpected(names.error());
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kInsertPatient);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *names, input, now_timestamp());
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return read_patient(lock.conn(), sqlite3_last_insert_rowid(lock.conn()));
}

Result<Patient> update_patient(DbState& db, int64_t id, PatientInput input) {
  auto names = check_names(input);
  if (!names) return std::unexpected(names.error());
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kUpdatePatient);
  if (!st) return std::unexpected(st.error());
  bind_fields(*st, *names, input, now_timestamp());
  st->bind(":id", id);
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  if (sqlite3_changes(lock.conn()) == 0) return fail(kNotFound);
  return read_patient(lock.conn(), id);
}

Result<void> delete_patient(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto prescriptions = count_documents(lock.conn(), kCountPrescriptions, id);
  if (!prescriptions) return std::unexpected(prescriptions.error());
  auto certificates = count_documents(lock.conn(), kCountCertificates, id);
  if (!certificates) return std::unexpected(certificates.error());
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
  return run_by_id(lock.conn(), kDeletePatient, id);
}

}  // namespace velmora
