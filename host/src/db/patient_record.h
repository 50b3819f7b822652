// The patient as the form edits it and as it is stored, with its field table,
// the statement that reads one patient, and its JSON writer, which every
// command answering a patient shares.
//
// Rows are read by column name, so a statement may select more columns than
// the record needs. The writer emits every key, in the record's order, with
// null for an absent optional text; an empty text stays an empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/field_table_sql.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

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

// The patient with this id, or "Patient introuvable." or the database's text.
Result<Patient> read_patient(sqlite3* conn, int64_t id);

// Every key of the patient, in order.
void to_json(Json& j, const Patient& p);

}  // namespace velmora
