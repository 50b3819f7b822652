/*
 * Saves a prescription under the database lock. save_prescription trims the lines and drops those
 * without a name, then checks the lines, the date and the patient, in that order. Inside an
 * immediate transaction, write_prescription either updates the row and deletes its old lines or
 * inserts a new row, then inserts the kept lines numbered from 0. The SQL texts are built once
 * from the field tables, and the stored prescription is read back after the lock is released.
 */
#include "db/by_id.h"
#include "db/text_rules.h"
#include "db/field_table_sql.h"
#include "db/statement.h"
#include "db/timestamps.h"
#include "prescriptions/prescription_commands.h"

namespace velmora {
namespace {

constexpr char kSelectPatientId[] = "SELECT id FROM patients WHERE id = ?1";

// Only the content fields and updated_at are set, so an update keeps the row's created_at.
const std::string kUpdatePrescription = "UPDATE prescriptions SET " +
                                        assignment_list(kPrescriptionContentFields) +
                                        ", updated_at = :now WHERE id = :id";

// An update deletes every old line and inserts the new ones, so replaced lines get new ids.
constexpr char kDeleteItems[] = "DELETE FROM prescription_items WHERE prescription_id = ?1";

const std::string kInsertItem =
    "INSERT INTO prescription_items (prescription_id, " +
    column_list(kPrescriptionItemInputFields) + ", sort_order) VALUES (:prescription_id, " +
    parameter_list(kPrescriptionItemInputFields) + ", :sort_order)";

// The row as the save writes it: the date trimmed, blank optional texts
// absent, and the status already settled to "draft" or "final".
Prescription stored_form(const PrescriptionInput& input, const char* status) {
  Prescription row;
  row.patient_id = input.patient_id;
  row.date = trim(input.date);
  row.diagnosis = optional_text(input.diagnosis);
  row.notes = optional_text(input.notes);
  row.status = status;
  // A blank or absent snapshot becomes absent, so an update without one clears the stored
  // snapshot.
  row.doctor_snapshot = optional_text(input.doctor_snapshot);
  return row;
}

Result<bool> patient_exists(const DbLock& lock, int64_t patient_id) {
  auto stmt = Statement::prepare(lock.conn(), kSelectPatientId);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, patient_id);
  return stmt->step();
}

// Writes the prescription's row and lines inside the caller's transaction;
// gives the prescription's id.
Result<int64_t> write_prescription(const DbLock& lock, std::optional<int64_t> existing,
                                   const Prescription& row,
                                   const std::vector<PrescriptionItemInput>& lines) {
  sqlite3* conn = lock.conn();
  // One timestamp serves the whole save, so a new row gets it as both its creation and its update
  // time.
  const std::string now = now_timestamp();
  int64_t id = 0;

  if (existing) {
    id = *existing;
    auto update = Statement::prepare(conn, kUpdatePrescription);
    if (!update) return std::unexpected(update.error());
    bind_fields(*update, row, kPrescriptionContentFields);
    update->bind(":now", now).bind(":id", id);
    if (auto r = update->run(); !r) return std::unexpected(r.error());
    // Zero changed rows means no prescription has this id; the lines are not touched.
    if (sqlite3_changes(conn) == 0) return fail("Ordonnance introuvable.");
    if (auto r = run_by_id(conn, kDeleteItems, id); !r) return std::unexpected(r.error());
  } else {
    auto inserted = insert_prescription(lock, row, now);
    if (!inserted) return std::unexpected(inserted.error());
    id = *inserted;
  }

  auto insert_item = Statement::prepare(conn, kInsertItem);
  if (!insert_item) return std::unexpected(insert_item.error());
  // Positions count kept lines only: inputs [A, blank, B] store A at 0 and B at 1.
  int64_t position = 0;
  for (const PrescriptionItemInput& line : lines) {
    insert_item->bind(":prescription_id", id);
    bind_fields(*insert_item, line, kPrescriptionItemInputFields);
    insert_item->bind(":sort_order", position++);
    if (auto r = insert_item->run(); !r) return std::unexpected(r.error());
    insert_item->reset();
  }
  return id;
}

}  // namespace

Result<PrescriptionDetail> save_prescription(DbState& db, PrescriptionInput input) {
  // Only the exact text counts, so "Draft" or " draft" saves as final.
  const bool draft = input.status == "draft";
  // The lines as they are written (see trimmed_fields); a line without a name
  // is left out.
  std::vector<PrescriptionItemInput> lines;
  for (PrescriptionItemInput& item : input.items) {
    PrescriptionItemInput line = trimmed_fields(std::move(item), kPrescriptionItemInputFields);
    if (!line.medication_name.empty()) lines.push_back(std::move(line));
  }
  // The lines are checked before the date, so a final save with no lines and a blank date reports
  // the missing lines.
  if (!draft && lines.empty()) {
    return fail("Ajoutez au moins un médicament à l'ordonnance.");
  }
  const Prescription row = stored_form(input, draft ? "draft" : "final");
  if (row.date.empty()) return fail("La date de l'ordonnance est obligatoire.");

  int64_t id = 0;
  {
    DbLock lock = lock_db(db);
    // The patient is checked before the transaction and before the id, so an unknown patient is
    // reported even when the id is unknown too.
    auto exists = patient_exists(lock, input.patient_id);
    if (!exists) return std::unexpected(exists.error());
    if (!*exists) return fail("Sélectionnez un patient valide.");

    // BEGIN IMMEDIATE takes SQLite's write lock at once, so another copy writing the same file is
    // waited for rather than raced for a number.
    auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
    if (!transaction) return std::unexpected(transaction.error());
    auto written = write_prescription(lock, input.id, row, lines);
    // Returning before the commit leaves nothing of this save in the file, including the old lines
    // that were already deleted.
    if (!written) return std::unexpected(written.error());
    if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
    id = *written;
  }
  return load_prescription_detail(db, id);
}

}  // namespace velmora
