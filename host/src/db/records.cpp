/*
 * Reads patient, prescription-summary and certificate-summary rows by column name through
 * RowColumns, and writes each record as a JSON object with camelCase keys. Optional texts become
 * JSON null through optional_json. Each from_row reads its columns into a fresh record and returns
 * RowColumns::done, which settles whether the row as a whole was read. write_summaries exposes one
 * list writer for both summary types.
 */
#include "db/records.h"

#include "db/by_id.h"
#include "db/row_columns.h"

namespace velmora {
namespace {

// The array is built and then assigned whole, so the key holds an array even for an empty list;
// each element goes through its own type's to_json.
template <class Rec>
void write_list(Json& j, std::string_view key, const std::vector<Rec>& list) {
  Json array = Json::array();
  for (const Rec& rec : list) array.push_back(rec);
  j[std::string(key)] = std::move(array);
}

}  // namespace

// Each read runs without checking the one before it; success is decided only by done at the end,
// so a new field must be read before that call.
Result<Patient> Patient::from_row(const Statement& row) {
  RowColumns r(row);
  Patient p;
  p.id = r.integer("id");
  p.first_name = r.text("first_name");
  p.last_name = r.text("last_name");
  p.clinical_record = r.optional_text("clinical_record");
  p.birth_date = r.optional_text("birth_date");
  p.sex = r.optional_text("sex");
  p.phone = r.optional_text("phone");
  p.email = r.optional_text("email");
  p.address = r.optional_text("address");
  p.insurance = r.optional_text("insurance");
  p.allergies = r.optional_text("allergies");
  p.notes = r.optional_text("notes");
  p.created_at = r.text("created_at");
  p.updated_at = r.text("updated_at");
  p.legacy_id = r.optional_text("legacy_id");
  return r.done(std::move(p));
}

Result<PrescriptionSummary> PrescriptionSummary::from_row(const Statement& row) {
  RowColumns r(row);
  PrescriptionSummary s;
  s.id = r.integer("id");
  s.number = r.text("number");
  s.patient_id = r.integer("patient_id");
  s.patient_name = r.text("patient_name");
  s.patient_sex = r.optional_text("patient_sex");
  s.date = r.text("date");
  s.diagnosis = r.optional_text("diagnosis");
  s.status = r.text("status");
  // Every name read here must be a result column of the feeding statement, so a summary query must
  // name its columns patient_name and item_count exactly.
  s.item_count = r.integer("item_count");
  s.created_at = r.text("created_at");
  return r.done(std::move(s));
}

Result<CertificateSummary> CertificateSummary::from_row(const Statement& row) {
  RowColumns r(row);
  CertificateSummary s;
  s.id = r.integer("id");
  s.number = r.text("number");
  s.patient_id = r.integer("patient_id");
  s.patient_name = r.text("patient_name");
  s.patient_sex = r.optional_text("patient_sex");
  s.kind = r.text("kind");
  s.date = r.text("date");
  s.start_date = r.optional_text("start_date");
  s.end_date = r.optional_text("end_date");
  // days is a required integer, so a NULL days fails the read, while the start and end dates may
  // be absent.
  s.days = r.integer("days");
  s.reason = r.optional_text("reason");
  s.created_at = r.text("created_at");
  return r.done(std::move(s));
}

// read_by_id yields an error, an empty optional when no row matches ?1, or the patient; only the
// empty case becomes the not-found text.
Result<Patient> read_patient(sqlite3* conn, int64_t id) {
  auto patient = read_by_id<Patient>(conn, kPatientSelect, id);
  if (!patient) return std::unexpected(patient.error());
  if (!*patient) return fail("Patient introuvable.");
  return std::move(**patient);
}

// An empty text stays a string and only an absent optional becomes null: a phone of "" writes
// "phone":"", no phone writes "phone":null.
void to_json(Json& j, const Patient& p) {
  j = Json::object();
  j["id"] = p.id;
  j["firstName"] = p.first_name;
  j["lastName"] = p.last_name;
  j["clinicalRecord"] = optional_json(p.clinical_record);
  j["birthDate"] = optional_json(p.birth_date);
  j["sex"] = optional_json(p.sex);
  j["phone"] = optional_json(p.phone);
  j["email"] = optional_json(p.email);
  j["address"] = optional_json(p.address);
  j["insurance"] = optional_json(p.insurance);
  j["allergies"] = optional_json(p.allergies);
  j["notes"] = optional_json(p.notes);
  j["createdAt"] = p.created_at;
  j["updatedAt"] = p.updated_at;
  j["legacyId"] = optional_json(p.legacy_id);
}

// Writes the same ten fields that PrescriptionSummary::from_row reads, under camelCase keys.
void to_json(Json& j, const PrescriptionSummary& s) {
  j = Json::object();
  j["id"] = s.id;
  j["number"] = s.number;
  j["patientId"] = s.patient_id;
  j["patientName"] = s.patient_name;
  j["patientSex"] = optional_json(s.patient_sex);
  j["date"] = s.date;
  j["diagnosis"] = optional_json(s.diagnosis);
  j["status"] = s.status;
  j["itemCount"] = s.item_count;
  j["createdAt"] = s.created_at;
}

void to_json(Json& j, const CertificateSummary& s) {
  j = Json::object();
  j["id"] = s.id;
  j["number"] = s.number;
  j["patientId"] = s.patient_id;
  j["patientName"] = s.patient_name;
  j["patientSex"] = optional_json(s.patient_sex);
  j["kind"] = s.kind;
  j["date"] = s.date;
  j["startDate"] = optional_json(s.start_date);
  j["endDate"] = optional_json(s.end_date);
  j["days"] = s.days;
  j["reason"] = optional_json(s.reason);
  j["createdAt"] = s.created_at;
}

// These two overloads keep the write_list template inside this file while letting callers write
// either summary list under any key.
void write_summaries(Json& j, std::string_view key, const std::vector<PrescriptionSummary>& list) {
  write_list(j, key, list);
}

void write_summaries(Json& j, std::string_view key, const std::vector<CertificateSummary>& list) {
  write_list(j, key, list);
}

}  // namespace velmora
