/*
 * Copies a prescription as a new draft and deletes prescriptions. duplicate_prescription checks
 * the source, then writes the copy's row and lines in one immediate transaction under the database
 * lock. It lets the lock go at the end of the inner block and reads the copy back through
 * load_prescription_detail, which locks again.
 */
#include "prescriptions/prescription_commands.h"

#include "db/by_id.h"
#include "db/field_table_sql.h"
#include "db/statement.h"
#include "db/timestamps.h"

namespace velmora {
namespace {

// INSERT ... SELECT copies every input column and the sort_order of each source line, so the copy
// keeps the printed order; the new lines get new ids.
const std::string kCopyItems =
    "INSERT INTO prescription_items (prescription_id, " +
    column_list(kPrescriptionItemInputFields) + ", sort_order) SELECT :copy_id, " +
    column_list(kPrescriptionItemInputFields) +
    ", sort_order FROM prescription_items WHERE prescription_id = :source_id";

constexpr char kDeletePrescription[] = "DELETE FROM prescriptions WHERE id = ?1";

// Runs the copy inside the caller's transaction; gives the copy's id.
Result<int64_t> write_copy(const DbLock& lock, const Prescription& source) {
  Prescription copy = source;
  copy.date = today_date();
  // Only the date and status change; the patient, texts and doctor snapshot come from the source
  // as they are.
  copy.status = "draft";
  auto copy_id = insert_prescription(lock, copy, now_timestamp());
  if (!copy_id) return std::unexpected(copy_id.error());
  auto lines = Statement::prepare(lock.conn(), kCopyItems);
  if (!lines) return std::unexpected(lines.error());
  lines->bind(":copy_id", *copy_id).bind(":source_id", source.id);
  if (auto r = lines->run(); !r) return std::unexpected(r.error());
  return *copy_id;
}

}  // namespace

Result<PrescriptionDetail> duplicate_prescription(DbState& db, int64_t id) {
  int64_t copy = 0;
  {
    DbLock lock = lock_db(db);
    auto source = query_prescription(lock, id);
    if (!source) return std::unexpected(source.error());
    if (!*source) return fail("Ordonnance introuvable.");
    auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
    if (!transaction) return std::unexpected(transaction.error());
    auto written = write_copy(lock, **source);
    if (!written) return std::unexpected(written.error());
    if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
    copy = *written;
  }
  return load_prescription_detail(db, copy);
}

Result<void> delete_prescription(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  // An id with no row still succeeds, as the tests expect.
  return run_by_id(lock.conn(), kDeletePrescription, id);
}

}  // namespace velmora
