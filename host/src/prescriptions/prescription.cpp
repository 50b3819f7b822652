/*
 * Builds the prescription SQL once from the field tables, so column lists and parameter names
 * always follow the tables' order, and uses the same tables to read rows into Prescription and
 * PrescriptionItem and to write them as JSON. insert_prescription draws the next number, then
 * binds it, the content fields and the time into one insert. load_prescription_detail takes its
 * own lock and reads the prescription, its patient and its lines in turn, stopping at the first
 * failure.
 */
#include "prescriptions/prescription.h"

#include "db/by_id.h"
#include "db/document_number.h"
#include "db/field_table_sql.h"

namespace velmora {
namespace {

// Half-open range: ?1 inclusive, ?2 exclusive; both bounds are bound inside next_document_number,
// which is given this query and kPrescriptionSeries.
constexpr char kSelectPrescriptionNumbers[] =
    "SELECT number FROM prescriptions WHERE number >= ?1 AND number < ?2";

const std::string kSelectPrescription =
    "SELECT " + column_list(kPrescriptionFields) + " FROM prescriptions WHERE id = ?1";

// Lines sharing a sort_order fall back to id order, so the result stays stable.
const std::string kSelectItems = "SELECT " + column_list(kPrescriptionItemFields) +
                                 " FROM prescription_items WHERE prescription_id = ?1 "
                                 "ORDER BY sort_order, id";

// :now appears twice, so created_at and updated_at get the very same text; the number is bound
// apart because it is not a content field.
const std::string kInsertPrescription =
    "INSERT INTO prescriptions (number, " + column_list(kPrescriptionContentFields) +
    ", created_at, updated_at) VALUES (:number, " + parameter_list(kPrescriptionContentFields) +
    ", :now, :now)";

// Only reads the numbers; the caller's immediate transaction keeps another writer from taking the
// same number before the insert.
Result<std::string> next_prescription_number(const DbLock& lock) {
  return next_document_number(lock.conn(), kSelectPrescriptionNumbers, kPrescriptionSeries);
}

}  // namespace

Result<Prescription> Prescription::from_row(const Statement& row) {
  return read_row_fields(row, kPrescriptionFields);
}

Result<PrescriptionItem> PrescriptionItem::from_row(const Statement& row) {
  return read_row_fields(row, kPrescriptionItemFields);
}

void to_json(Json& j, const Prescription& p) {
  j = Json::object();
  write_fields(j, p, kPrescriptionFields);
}

void to_json(Json& j, const PrescriptionItem& item) {
  j = Json::object();
  write_fields(j, item, kPrescriptionItemFields);
}

void to_json(Json& j, const PrescriptionDetail& detail) {
  j = Json::object();
  // Each assignment goes through the matching to_json above; the keys "prescription", "patient"
  // and "items" form the answer's shape.
  j["prescription"] = detail.prescription;
  j["patient"] = detail.patient;
  Json items = Json::array();
  for (const PrescriptionItem& item : detail.items) items.push_back(item);
  j["items"] = std::move(items);
}

Result<std::optional<Prescription>> query_prescription(const DbLock& lock, int64_t id) {
  return read_by_id<Prescription>(lock.conn(), kSelectPrescription, id);
}

Result<int64_t> insert_prescription(const DbLock& lock, const Prescription& row,
                                    const std::string& now) {
  auto number = next_prescription_number(lock);
  // Failures are passed on unchanged, and nothing has been written yet.
  if (!number) return std::unexpected(number.error());
  auto insert = Statement::prepare(lock.conn(), kInsertPrescription);
  if (!insert) return std::unexpected(insert.error());
  insert->bind(":number", *number);
  bind_fields(*insert, row, kPrescriptionContentFields);
  insert->bind(":now", now);
  if (auto r = insert->run(); !r) return std::unexpected(r.error());
  // The id of the row just inserted on this connection, read while the lock is still held so no
  // other insert on it can come between.
  return sqlite3_last_insert_rowid(lock.conn());
}

Result<PrescriptionDetail> load_prescription_detail(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto prescription = query_prescription(lock, id);
  if (!prescription) return std::unexpected(prescription.error());
  // A missing row is a successful read with an empty optional; only here does it become the French
  // refusal.
  if (!*prescription) return fail("Ordonnance introuvable.");

  auto patient = read_patient(lock.conn(), (*prescription)->patient_id);
  if (!patient) return std::unexpected(patient.error());
  auto items = read_all_by_id<PrescriptionItem>(lock.conn(), kSelectItems, id);
  if (!items) return std::unexpected(items.error());
  // The parts are moved out, not copied, into the answer.
  return PrescriptionDetail{std::move(**prescription), std::move(*patient), std::move(*items)};
}

}  // namespace velmora
