// The stored prescription and its lines, the answer that carries them with
// their patient, and the reads that the prescription commands share.
//
// A prescription's number is drawn once, when it is created; its lines are
// replaced as a whole at every save and keep their printed order in
// `sort_order` (0, 1, 2 ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_state.h"
#include "db/patient_record.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"
#include "lib/json.h"
#include "prescriptions/prescription_input.h"

namespace velmora {

struct Prescription {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string date;
  std::optional<std::string> diagnosis;
  std::optional<std::string> notes;
  std::string status;  // "draft" or "final"
  std::optional<std::string> doctor_snapshot;
  std::string created_at;
  std::string updated_at;

  // The current row, by column name; fails with a short English text.
  static Result<Prescription> from_row(const Statement& row);
};

// What a save or a copy writes; the store keeps the id, the number and the
// times around it.
inline constexpr Fields<Prescription, 6> kPrescriptionContentFields{{
    {"patientId", "patient_id", &Prescription::patient_id},
    {"date", "date", &Prescription::date},
    {"diagnosis", "diagnosis", &Prescription::diagnosis},
    {"notes", "notes", &Prescription::notes},
    {"status", "status", &Prescription::status},
    {"doctorSnapshot", "doctor_snapshot", &Prescription::doctor_snapshot},
}};

inline constexpr auto kPrescriptionFields =
    joined_fields(Fields<Prescription, 2>{{
                      {"id", "id", &Prescription::id},
                      {"number", "number", &Prescription::number},
                  }},
                  kPrescriptionContentFields,
                  Fields<Prescription, 2>{{
                      {"createdAt", "created_at", &Prescription::created_at},
                      {"updatedAt", "updated_at", &Prescription::updated_at},
                  }});

// A stored line: what the editor sends for it, with its id and its place.
struct PrescriptionItem : PrescriptionItemInput {
  int64_t id = 0;
  int64_t sort_order = 0;

  static Result<PrescriptionItem> from_row(const Statement& row);
};

inline constexpr auto kPrescriptionItemFields =
    joined_fields(Fields<PrescriptionItem, 1>{{{"id", "id", &PrescriptionItem::id}}},
                  fields_of_base<PrescriptionItem>(kPrescriptionItemInputFields),
                  Fields<PrescriptionItem, 1>{{
                      {"sortOrder", "sort_order", &PrescriptionItem::sort_order},
                  }});

struct PrescriptionDetail {
  Prescription prescription;
  Patient patient;
  std::vector<PrescriptionItem> items;  // by sort_order, then id
};

void to_json(Json& j, const Prescription& p);
void to_json(Json& j, const PrescriptionItem& item);
void to_json(Json& j, const PrescriptionDetail& detail);

// The prescription with this id, absent when there is none, or the database's
// text. The caller holds the connection.
Result<std::optional<Prescription>> query_prescription(const DbLock& lock, int64_t id);

// Writes `row`'s content as a new prescription, without lines, with the next
// number of the current local year ("ORD-2026-0042"), created and updated
// `now`; gives its id. Call inside an immediate transaction, so that the
// number and the row can't be separated.
Result<int64_t> insert_prescription(const DbLock& lock, const Prescription& row,
                                    const std::string& now);

// The prescription, its patient and its lines, read under a lock of its own:
// the caller must not hold the connection. Fails with "Ordonnance
// introuvable.", "Patient introuvable." or the database's text.
Result<PrescriptionDetail> load_prescription_detail(DbState& db, int64_t id);

}  // namespace velmora
