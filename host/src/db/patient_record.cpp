#include "db/patient_record.h"

#include "db/by_id.h"

namespace velmora {
namespace {

template <class Rec>
void write_list(Json& j, std::string_view key, const std::vector<Rec>& list) {
  Json array = Json::array();
  for (const Rec& rec : list) array.push_back(rec);
  j[std::string(key)] = std::move(array);
}

}  // namespace

Result<Patient> Patient::from_row(const Statement& row) {
  return read_row_fields(row, kPatientFields);
}

Result<PrescriptionSummary> PrescriptionSummary::from_row(const Statement& row) {
  return read_row_fields(row, kPrescriptionSummaryFields);
}

Result<CertificateSummary> CertificateSummary::from_row(const Statement& row) {
  return read_row_fields(row, kCertificateSummaryFields);
}

Result<Patient> read_patient(sqlite3* conn, int64_t id) {
  auto patient = read_by_id<Patient>(conn, kPatientSelect, id);
  if (!patient) return std::unexpected(patient.error());
  if (!*patient) return fail("Patient introuvable.");
  return std::move(**patient);
}

void to_json(Json& j, const Patient& p) {
  j = Json::object();
  write_fields(j, p, kPatientFields);
}

void to_json(Json& j, const PrescriptionSummary& s) {
  j = Json::object();
  write_fields(j, s, kPrescriptionSummaryFields);
}

void to_json(Json& j, const CertificateSummary& s) {
  j = Json::object();
  write_fields(j, s, kCertificateSummaryFields);
}

void write_summaries(Json& j, std::string_view key, const std::vector<PrescriptionSummary>& list) {
  write_list(j, key, list);
}

void write_summaries(Json& j, std::string_view key, const std::vector<CertificateSummary>& list) {
  write_list(j, key, list);
}

}  // namespace velmora
