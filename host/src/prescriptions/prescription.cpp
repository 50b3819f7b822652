#include "prescriptions/prescription.h"

#include "db/by_id.h"
#include "db/row_columns.h"
#include "db/document_number.h"

namespace velmora {
namespace {

constexpr char kSelectPrescriptionNumbers[] =
    "SELECT number FROM prescriptions WHERE number LIKE ?1";

constexpr char kSelectPrescription[] =
    "SELECT id, number, patient_id, date, diagnosis, notes, status, doctor_snapshot, created_at, "
    "updated_at FROM prescriptions WHERE id = ?1";

constexpr char kSelectItems[] =
    "SELECT id, medication_id, medication_name, dci, dosage, posology, duration, quantity, "
    "instructions, sort_order FROM prescription_items WHERE prescription_id = ?1 "
    "ORDER BY sort_order, id";

}  // namespace

Result<Prescription> Prescription::from_row(const Statement& row) {
  RowColumns c(row);
  Prescription p;
  p.id = c.integer("id");
  p.number = c.text("number");
  p.patient_id = c.integer("patient_id");
  p.date = c.text("date");
  p.diagnosis = c.optional_text("diagnosis");
  p.notes = c.optional_text("notes");
  p.status = c.text("status");
  p.doctor_snapshot = c.optional_text("doctor_snapshot");
  p.created_at = c.text("created_at");
  p.updated_at = c.text("updated_at");
  return c.done(std::move(p));
}

Result<PrescriptionItem> PrescriptionItem::from_row(const Statement& row) {
  RowColumns c(row);
  PrescriptionItem item;
  item.id = c.integer("id");
  item.medication_id = c.optional_integer("medication_id");
  item.medication_name = c.text("medication_name");
  item.dci = c.optional_text("dci");
  item.dosage = c.optional_text("dosage");
  item.posology = c.optional_text("posology");
  item.duration = c.optional_text("duration");
  item.quantity = c.optional_text("quantity");
  item.instructions = c.optional_text("instructions");
  item.sort_order = c.integer("sort_order");
  return c.done(std::move(item));
}

void to_json(Json& j, const Prescription& p) {
  j = Json::object();
  j["id"] = p.id;
  j["number"] = p.number;
  j["patientId"] = p.patient_id;
  j["date"] = p.date;
  j["diagnosis"] = optional_json(p.diagnosis);
  j["notes"] = optional_json(p.notes);
  j["status"] = p.status;
  j["doctorSnapshot"] = optional_json(p.doctor_snapshot);
  j["createdAt"] = p.created_at;
  j["updatedAt"] = p.updated_at;
}

void to_json(Json& j, const PrescriptionItem& item) {
  j = Json::object();
  j["id"] = item.id;
  j["medicationId"] = item.medication_id ? Json(*item.medication_id) : Json(nullptr);
  j["medicationName"] = item.medication_name;
  j["dci"] = optional_json(item.dci);
  j["dosage"] = optional_json(item.dosage);
  j["posology"] = optional_json(item.posology);
  j["duration"] = optional_json(item.duration);
  j["quantity"] = optional_json(item.quantity);
  j["instructions"] = optional_json(item.instructions);
  j["sortOrder"] = item.sort_order;
}

void to_json(Json& j, const PrescriptionDetail& detail) {
  j = Json::object();
  j["prescription"] = detail.prescription;
  j["patient"] = detail.patient;
  Json items = Json::array();
  for (const PrescriptionItem& item : detail.items) items.push_back(item);
  j["items"] = std::move(items);
}

Result<std::optional<Prescription>> query_prescription(const DbLock& lock, int64_t id) {
  return read_by_id<Prescription>(lock.conn(), kSelectPrescription, id);
}

Result<std::string> next_prescription_number(const DbLock& lock) {
  return next_document_number(lock.conn(), kSelectPrescriptionNumbers, kPrescriptionSeries);
}

Result<PrescriptionDetail> load_prescription_detail(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto prescription = query_prescription(lock, id);
  if (!prescription) return std::unexpected(prescription.error());
  if (!*prescription) return fail("Ordonnance introuvable.");

  auto patient = read_patient(lock.conn(), (*prescription)->patient_id);
  if (!patient) return std::unexpected(patient.error());
  auto items = read_all_by_id<PrescriptionItem>(lock.conn(), kSelectItems, id);
  if (!items) return std::unexpected(items.error());
  return PrescriptionDetail{std::move(**prescription), std::move(*patient), std::move(*items)};
}

}  // namespace velmora
