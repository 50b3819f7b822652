#include "prescriptions/save_prescription.h"

#include "db/by_id.h"
#include "db/helpers.h"
#include "db/statement.h"

namespace velmora {
namespace {

constexpr char kSelectPatientId[] = "SELECT id FROM patients WHERE id = ?1";

constexpr char kUpdatePrescription[] =
    "UPDATE prescriptions SET patient_id = ?1, date = ?2, diagnosis = ?3, notes = ?4, "
    "status = ?5, doctor_snapshot = ?6, updated_at = ?7 WHERE id = ?8";

constexpr char kDeleteItems[] = "DELETE FROM prescription_items WHERE prescription_id = ?1";

constexpr char kInsertPrescription[] =
    "INSERT INTO prescriptions (number, patient_id, date, diagnosis, notes, status, "
    "doctor_snapshot, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?8)";

constexpr char kInsertItem[] =
    "INSERT INTO prescription_items (prescription_id, medication_id, medication_name, dci, "
    "dosage, posology, duration, quantity, instructions, sort_order) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";

Result<bool> patient_exists(const DbLock& lock, int64_t patient_id) {
  auto stmt = Statement::prepare(lock.conn(), kSelectPatientId);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, patient_id);
  return stmt->step();
}

// Writes the prescription's row and lines inside the caller's transaction;
// gives the prescription's id.
Result<int64_t> write_prescription(const DbLock& lock, const PrescriptionInput& input,
                                   const std::string& date, const char* status,
                                   const std::vector<const PrescriptionItemInput*>& lines) {
  sqlite3* conn = lock.conn();
  const std::string now = now_timestamp();
  const auto diagnosis = optional_text(input.diagnosis);
  const auto notes = optional_text(input.notes);
  const auto snapshot = optional_text(input.doctor_snapshot);
  int64_t id = 0;

  if (input.id) {
    id = *input.id;
    auto update = Statement::prepare(conn, kUpdatePrescription);
    if (!update) return std::unexpected(update.error());
    update->bind(1, input.patient_id).bind(2, date).bind(3, diagnosis).bind(4, notes);
    update->bind(5, status).bind(6, snapshot).bind(7, now).bind(8, id);
    if (auto r = update->run(); !r) return std::unexpected(r.error());
    if (sqlite3_changes(conn) == 0) return fail("Ordonnance introuvable.");
    if (auto r = run_by_id(conn, kDeleteItems, id); !r) return std::unexpected(r.error());
  } else {
    auto number = next_prescription_number(lock);
    if (!number) return std::unexpected(number.error());
    auto insert = Statement::prepare(conn, kInsertPrescription);
    if (!insert) return std::unexpected(insert.error());
    insert->bind(1, *number).bind(2, input.patient_id).bind(3, date).bind(4, diagnosis);
    insert->bind(5, notes).bind(6, status).bind(7, snapshot).bind(8, now);
    if (auto r = insert->run(); !r) return std::unexpected(r.error());
    id = sqlite3_last_insert_rowid(conn);
  }

  auto insert_item = Statement::prepare(conn, kInsertItem);
  if (!insert_item) return std::unexpected(insert_item.error());
  int64_t position = 0;
  for (const PrescriptionItemInput* line : lines) {
    insert_item->bind(1, id);
    if (line->medication_id) {
      insert_item->bind(2, *line->medication_id);
    } else {
      insert_item->bind_null(2);
    }
    insert_item->bind(3, trim(line->medication_name));
    insert_item->bind(4, optional_text(line->dci)).bind(5, optional_text(line->dosage));
    insert_item->bind(6, optional_text(line->posology)).bind(7, optional_text(line->duration));
    insert_item->bind(8, optional_text(line->quantity));
    insert_item->bind(9, optional_text(line->instructions)).bind(10, position++);
    if (auto r = insert_item->run(); !r) return std::unexpected(r.error());
    insert_item->reset();
  }
  return id;
}

}  // namespace

Result<PrescriptionDetail> save_prescription(DbState& db, PrescriptionInput input) {
  const bool draft = input.status == "draft";
  const char* status = draft ? "draft" : "final";
  std::vector<const PrescriptionItemInput*> lines;
  for (const PrescriptionItemInput& item : input.items) {
    if (!trim(item.medication_name).empty()) lines.push_back(&item);
  }
  if (!draft && lines.empty()) {
    return fail("Ajoutez au moins un médicament avant d'enregistrer l'ordonnance.");
  }
  const std::string date = trim(input.date);
  if (date.empty()) return fail("La date de l'ordonnance est obligatoire.");

  int64_t id = 0;
  {
    DbLock lock = lock_db(db);
    auto exists = patient_exists(lock, input.patient_id);
    if (!exists) return std::unexpected(exists.error());
    if (!*exists) return fail("Sélectionnez un patient valide.");

    auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
    if (!transaction) return std::unexpected(transaction.error());
    auto written = write_prescription(lock, input, date, status, lines);
    if (!written) return std::unexpected(written.error());
    if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
    id = *written;
  }
  return load_prescription_detail(db, id);
}

}  // namespace velmora
