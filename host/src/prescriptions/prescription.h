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
#include "db/records.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/json.h"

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

struct PrescriptionItem {
  int64_t id = 0;
  std::optional<int64_t> medication_id;
  std::string medication_name;
  std::optional<std::string> dci;
  std::optional<std::string> dosage;
  std::optional<std::string> posology;
  std::optional<std::string> duration;
  std::optional<std::string> quantity;
  std::optional<std::string> instructions;
  int64_t sort_order = 0;

  static Result<PrescriptionItem> from_row(const Statement& row);
};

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

// The number of the next new prescription ("ORD-2026-0042"), for the current
// local year. Call inside the write transaction that inserts it.
Result<std::string> next_prescription_number(const DbLock& lock);

// The prescription, its patient and its lines, read under a lock of its own:
// the caller must not hold the connection. Fails with "Ordonnance
// introuvable.", "Patient introuvable." or the database's text.
Result<PrescriptionDetail> load_prescription_detail(DbState& db, int64_t id);

}  // namespace velmora
