// The record shapes that several commands answer with: the whole patient and
// one line of a prescription or certificate list, with the shared statements
// that read them.
//
// Rows are read by column name, so a statement may select more columns than a
// record needs. Writers emit every key, in the record's order, with null for an
// absent optional text; an empty text stays an empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/field_table_sql.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/json.h"
#include "lib/field_table.h"

namespace velmora {

// Users append their own clause, beginning with a space.
inline constexpr char kPrescriptionSummaryQuery[] =
    "SELECT r.id, r.number, r.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS "
    "patient_name, p.sex AS patient_sex, r.date, r.diagnosis, r.status, (SELECT COUNT(*) FROM "
    "prescription_items i WHERE i.prescription_id = r.id) AS item_count, r.created_at FROM "
    "prescriptions r JOIN patients p ON p.id = r.patient_id";

inline constexpr char kCertificateSummaryQuery[] =
    "SELECT c.id, c.number, c.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS "
    "patient_name, p.sex AS patient_sex, c.kind, c.date, c.start_date, c.end_date, c.days, "
    "c.reason, c.created_at FROM certificates c JOIN patients p ON p.id = c.patient_id";

// What the patient form edits. The commands trim these texts and refuse blank
// names; the reader (patients/patient_input.h) only checks their JSON shapes.
struct PatientInput {
  std::string first_name;
  std::string last_name;
  std::optional<std::string> clinical_record;
  std::optional<std::string> birth_date;
  std::optional<std::string> sex;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> insurance;
  std::optional<std::string> allergies;
  std::optional<std::string> notes;
};

inline constexpr Fields<PatientInput, 11> kPatientInputFields{{
    {"firstName", "first_name", &PatientInput::first_name},
    {"lastName", "last_name", &PatientInput::last_name},
    {"clinicalRecord", "clinical_record", &PatientInput::clinical_record},
    {"birthDate", "birth_date", &PatientInput::birth_date},
    {"sex", "sex", &PatientInput::sex},
    {"phone", "phone", &PatientInput::phone},
    {"email", "email", &PatientInput::email},
    {"address", "address", &PatientInput::address},
    {"insurance", "insurance", &PatientInput::insurance},
    {"allergies", "allergies", &PatientInput::allergies},
    {"notes", "notes", &PatientInput::notes},
}};

// A stored patient: what the form edits, with what the store adds around it.
struct Patient : PatientInput {
  int64_t id = 0;
  std::string created_at;
  std::string updated_at;
  std::optional<std::string> legacy_id;

  // The current row of `row`, by column name. Fails with a short English text
  // when a required column is missing, NULL or of the wrong kind.
  static Result<Patient> from_row(const Statement& row);
};

inline constexpr auto kPatientFields =
    joined_fields(Fields<Patient, 1>{{{"id", "id", &Patient::id}}},
                  fields_of_base<Patient>(kPatientInputFields),
                  Fields<Patient, 3>{{
                      {"createdAt", "created_at", &Patient::created_at},
                      {"updatedAt", "updated_at", &Patient::updated_at},
                      {"legacyId", "legacy_id", &Patient::legacy_id},
                  }});

// Every statement that reads whole patients selects exactly these columns.
inline const std::string kPatientColumns = column_list(kPatientFields);

// One patient by id (?1); no row means no such patient.
inline const std::string kPatientSelect =
    "SELECT " + kPatientColumns + " FROM patients WHERE id = ?1";

struct PrescriptionSummary {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string patient_name;
  std::optional<std::string> patient_sex;
  std::string date;
  std::optional<std::string> diagnosis;
  std::string status;
  int64_t item_count = 0;
  std::string created_at;

  static Result<PrescriptionSummary> from_row(const Statement& row);
};

inline constexpr Fields<PrescriptionSummary, 10> kPrescriptionSummaryFields{{
    {"id", "id", &PrescriptionSummary::id},
    {"number", "number", &PrescriptionSummary::number},
    {"patientId", "patient_id", &PrescriptionSummary::patient_id},
    {"patientName", "patient_name", &PrescriptionSummary::patient_name},
    {"patientSex", "patient_sex", &PrescriptionSummary::patient_sex},
    {"date", "date", &PrescriptionSummary::date},
    {"diagnosis", "diagnosis", &PrescriptionSummary::diagnosis},
    {"status", "status", &PrescriptionSummary::status},
    {"itemCount", "item_count", &PrescriptionSummary::item_count},
    {"createdAt", "created_at", &PrescriptionSummary::created_at},
}};

struct CertificateSummary {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string patient_name;
  std::optional<std::string> patient_sex;
  std::string kind;
  std::string date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  int64_t days = 0;
  std::optional<std::string> reason;
  std::string created_at;

  static Result<CertificateSummary> from_row(const Statement& row);
};

inline constexpr Fields<CertificateSummary, 12> kCertificateSummaryFields{{
    {"id", "id", &CertificateSummary::id},
    {"number", "number", &CertificateSummary::number},
    {"patientId", "patient_id", &CertificateSummary::patient_id},
    {"patientName", "patient_name", &CertificateSummary::patient_name},
    {"patientSex", "patient_sex", &CertificateSummary::patient_sex},
    {"kind", "kind", &CertificateSummary::kind},
    {"date", "date", &CertificateSummary::date},
    {"startDate", "start_date", &CertificateSummary::start_date},
    {"endDate", "end_date", &CertificateSummary::end_date},
    {"days", "days", &CertificateSummary::days},
    {"reason", "reason", &CertificateSummary::reason},
    {"createdAt", "created_at", &CertificateSummary::created_at},
}};

// The patient with this id, or "Patient introuvable." or the database's text.
Result<Patient> read_patient(sqlite3* conn, int64_t id);

// Every key of each record, in order.
void to_json(Json& j, const Patient& p);
void to_json(Json& j, const PrescriptionSummary& s);
void to_json(Json& j, const CertificateSummary& s);

// Puts `list` under `key` of the object `j`, as an array in list order.
void write_summaries(Json& j, std::string_view key, const std::vector<PrescriptionSummary>& list);
void write_summaries(Json& j, std::string_view key, const std::vector<CertificateSummary>& list);

// Steps `stmt` to its end and reads every row with Rec::from_row, which gives
// a Result<Rec>, or a plain Rec for records whose rows cannot fail. The first
// failing step or row ends the read with its text.
template <class Rec>
Result<std::vector<Rec>> read_all(Statement& stmt) {
  std::vector<Rec> rows;
  for (;;) {
    auto more = stmt.step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return rows;
    Result<Rec> rec = Rec::from_row(stmt);
    if (!rec) return std::unexpected(rec.error());
    rows.push_back(std::move(*rec));
  }
}

}  // namespace velmora
