#include "certificates/certificate.h"

#include "db/by_id.h"
#include "db/row_columns.h"
#include "db/document_number.h"

namespace velmora {
namespace {

constexpr char kSelectCertificateNumbers[] =
    "SELECT number FROM certificates WHERE number LIKE ?1";

constexpr char kSelectCertificate[] =
    "SELECT id, number, patient_id, kind, date, start_date, end_date, days, reason, notes, "
    "doctor_snapshot, created_at, updated_at FROM certificates WHERE id = ?1";

}  // namespace

Result<Certificate> Certificate::from_row(const Statement& row) {
  RowColumns col(row);
  Certificate c;
  c.id = col.integer("id");
  c.number = col.text("number");
  c.patient_id = col.integer("patient_id");
  c.kind = col.text("kind");
  c.date = col.text("date");
  c.start_date = col.optional_text("start_date");
  c.end_date = col.optional_text("end_date");
  c.days = col.integer("days");
  c.reason = col.optional_text("reason");
  c.notes = col.optional_text("notes");
  c.doctor_snapshot = col.optional_text("doctor_snapshot");
  c.created_at = col.text("created_at");
  c.updated_at = col.text("updated_at");
  return col.done(std::move(c));
}

void to_json(Json& j, const Certificate& c) {
  j = Json::object();
  j["id"] = c.id;
  j["number"] = c.number;
  j["patientId"] = c.patient_id;
  j["kind"] = c.kind;
  j["date"] = c.date;
  j["startDate"] = optional_json(c.start_date);
  j["endDate"] = optional_json(c.end_date);
  j["days"] = c.days;
  j["reason"] = optional_json(c.reason);
  j["notes"] = optional_json(c.notes);
  j["doctorSnapshot"] = optional_json(c.doctor_snapshot);
  j["createdAt"] = c.created_at;
  j["updatedAt"] = c.updated_at;
}

void to_json(Json& j, const CertificateDetail& detail) {
  j = Json::object();
  j["certificate"] = detail.certificate;
  j["patient"] = detail.patient;
}

Result<std::optional<Certificate>> query_certificate(const DbLock& lock, int64_t id) {
  return read_by_id<Certificate>(lock.conn(), kSelectCertificate, id);
}

Result<std::string> next_certificate_number(const DbLock& lock) {
  return next_document_number(lock.conn(), kSelectCertificateNumbers, kCertificateSeries);
}

Result<CertificateDetail> load_certificate_detail(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto certificate = query_certificate(lock, id);
  if (!certificate) return std::unexpected(certificate.error());
  if (!*certificate) return fail("Certificat introuvable.");
  auto patient = read_patient(lock.conn(), (*certificate)->patient_id);
  if (!patient) return std::unexpected(patient.error());
  return CertificateDetail{std::move(**certificate), std::move(*patient)};
}

}  // namespace velmora
