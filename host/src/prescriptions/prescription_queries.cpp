#include "prescriptions/prescription_commands.h"

#include "db/by_id.h"
#include "db/helpers.h"
#include "db/row_fields.h"
#include "db/statement.h"

namespace velmora {
namespace {

const std::string kListCondition = std::string("WHERE (?1 = '' OR r.number LIKE ?2 ESCAPE '\\' OR ") +
                                   kPatientMatchesPattern + ") AND (?3 = '' OR r.status = ?3)";

constexpr char kCountPrefix[] =
    "SELECT COUNT(*) FROM prescriptions r JOIN patients p ON p.id = r.patient_id ";

constexpr char kPageSuffix[] = "\nORDER BY r.date DESC, r.id DESC LIMIT ?4 OFFSET ?5";

const std::string kCountPrescriptions = std::string(kCountPrefix) + kListCondition;

// The same count for a search, in one pass over the prescriptions with each
// patient tested once: testing every prescription's patient (a lookup and
// four patterns each) took over a second at a practice's scale. A
// prescription counts only with its patient there, as in the join. The unary
// + keeps SQLite from answering the IN lists one patient index probe at a time.
const std::string kCountSearch =
    std::string("SELECT COUNT(*) FROM prescriptions r WHERE ?1 <> '' AND (+r.patient_id IN "
                "(SELECT p.id FROM patients p WHERE ") +
    kPatientMatchesPattern +
    ") OR (r.number LIKE ?2 ESCAPE '\\' AND +r.patient_id IN (SELECT id FROM patients))) "
    "AND (?3 = '' OR r.status = ?3)";

const std::string kPrescriptionPage =
    std::string(kPrescriptionSummaryQuery) + " " + kListCondition + kPageSuffix;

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

Result<PrescriptionPage> list_prescriptions(DbState& db, std::string query, std::string status,
                                            std::optional<int64_t> limit,
                                            std::optional<int64_t> offset) {
  const std::string search = search_text(query);
  const std::string pattern = like_pattern(search);
  DbLock lock = lock_db(db);
  return read_list_page<PrescriptionSummary>(lock, search.empty() ? kCountPrescriptions : kCountSearch,
                                           kPrescriptionPage,
                                           page_limit(limit, 20, 100), page_offset(offset),
                                           {search, pattern, status});
}

Result<PrescriptionDetail> get_prescription(DbState& db, int64_t id) {
  return load_prescription_detail(db, id);
}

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
  return run_by_id(lock.conn(), kDeletePrescription, id);
}

}  // namespace velmora
