/*
 * Answers one patient with its prescription and certificate summaries. Both lists are read under
 * one database lock with the patient id bound as ?1. The patient is read first, so an unknown id
 * fails before either document query runs.
 */
#include "db/by_id.h"
#include "db/document_summaries.h"
#include "db/patient_record.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

// Documents on the same date come higher id first; for example, ids 10 and 11 on one date list as
// 11, 10.
const std::string kPatientPrescriptions =
    std::string(kPrescriptionSummaryQuery) +
    " WHERE r.patient_id = ?1 ORDER BY r.date DESC, r.id DESC";

const std::string kPatientCertificates =
    std::string(kCertificateSummaryQuery) +
    " WHERE c.patient_id = ?1 ORDER BY c.date DESC, c.id DESC";

}  // namespace

// The three reads share the lock, so the patient and its documents come from one held connection.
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

}  // namespace velmora
