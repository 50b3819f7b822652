#include "certificates/save_certificate.h"

#include "certificates/rest_period.h"
#include "db/helpers.h"
#include "db/statement.h"

namespace velmora {
namespace {

constexpr char kSelectPatientId[] = "SELECT id FROM patients WHERE id = ?1";

constexpr char kUpdateCertificate[] =
    "UPDATE certificates SET patient_id = ?1, kind = ?2, date = ?3, start_date = ?4, "
    "end_date = ?5, days = ?6, reason = ?7, notes = ?8, doctor_snapshot = ?9, updated_at = ?10 "
    "WHERE id = ?11";

constexpr char kInsertCertificate[] =
    "INSERT INTO certificates (number, patient_id, kind, date, start_date, end_date, days, "
    "reason, notes, doctor_snapshot, created_at, updated_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11)";

// The checked values of one save, ready to bind.
struct CertificateFields {
  std::string date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  int64_t days = 0;
  std::optional<std::string> reason;
  std::optional<std::string> notes;
  std::optional<std::string> doctor_snapshot;
};

Result<CertificateFields> check_input(const CertificateInput& input) {
  if (input.kind != "repos" && input.kind != "presence") {
    return fail("Type de certificat invalide.");
  }
  CertificateFields fields;
  fields.date = trim(input.date);
  if (fields.date.empty()) return fail("La date du certificat est obligatoire.");
  if (input.kind == "repos") {
    auto period = read_rest_period(input.start_date, input.end_date);
    if (!period) return std::unexpected(period.error());
    fields.start_date = std::move(period->start_date);
    fields.end_date = std::move(period->end_date);
    fields.days = period->days;
  }
  fields.reason = searched_text(optional_text(input.reason));
  fields.notes = optional_text(input.notes);
  fields.doctor_snapshot = optional_text(input.doctor_snapshot);
  return fields;
}

// The statement is finished before returning, so no read stays open when the
// write transaction begins.
Result<bool> patient_exists(const DbLock& lock, int64_t patient_id) {
  auto stmt = Statement::prepare(lock.conn(), kSelectPatientId);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, patient_id);
  return stmt->step();
}

Result<void> update_certificate(const DbLock& lock, const CertificateInput& input,
                                const CertificateFields& f, const std::string& now) {
  auto update = Statement::prepare(lock.conn(), kUpdateCertificate);
  if (!update) return std::unexpected(update.error());
  update->bind(1, input.patient_id).bind(2, input.kind).bind(3, f.date).bind(4, f.start_date);
  update->bind(5, f.end_date).bind(6, f.days).bind(7, f.reason).bind(8, f.notes);
  update->bind(9, f.doctor_snapshot).bind(10, now).bind(11, *input.id);
  if (auto r = update->run(); !r) return r;
  if (sqlite3_changes(lock.conn()) == 0) return fail("Certificat introuvable.");
  return {};
}

Result<int64_t> insert_certificate(const DbLock& lock, const CertificateInput& input,
                                   const CertificateFields& f, const std::string& now) {
  auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
  if (!transaction) return std::unexpected(transaction.error());
  auto number = next_certificate_number(lock);
  if (!number) return std::unexpected(number.error());
  auto insert = Statement::prepare(lock.conn(), kInsertCertificate);
  if (!insert) return std::unexpected(insert.error());
  insert->bind(1, *number).bind(2, input.patient_id).bind(3, input.kind).bind(4, f.date);
  insert->bind(5, f.start_date).bind(6, f.end_date).bind(7, f.days).bind(8, f.reason);
  insert->bind(9, f.notes).bind(10, f.doctor_snapshot).bind(11, now);
  if (auto r = insert->run(); !r) return std::unexpected(r.error());
  const int64_t id = sqlite3_last_insert_rowid(lock.conn());
  if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
  return id;
}

}  // namespace

Result<CertificateDetail> save_certificate(DbState& db, CertificateInput input) {
  auto fields = check_input(input);
  if (!fields) return std::unexpected(fields.error());

  int64_t id = 0;
  {
    DbLock lock = lock_db(db);
    auto found = patient_exists(lock, input.patient_id);
    if (!found) return std::unexpected(found.error());
    if (!*found) return fail("Sélectionnez un patient valide.");

    const std::string now = now_timestamp();
    if (input.id) {
      if (auto r = update_certificate(lock, input, *fields, now); !r) {
        return std::unexpected(r.error());
      }
      id = *input.id;
    } else {
      auto inserted = insert_certificate(lock, input, *fields, now);
      if (!inserted) return std::unexpected(inserted.error());
      id = *inserted;
    }
  }
  return load_certificate_detail(db, id);
}

}  // namespace velmora
