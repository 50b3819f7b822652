/*
 * Implements save_certificate. check_input turns the input into the stored row without touching
 * the database. Then, under one hold of the connection, the patient is looked up, and the row is
 * either rewritten by id or inserted with a new number inside an immediate transaction. The hold
 * ends before load_certificate_detail reads the result back.
 */
#include "certificates/certificate_commands.h"
#include "certificates/rest_period.h"
#include "db/text_rules.h"
#include "db/field_table_sql.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/timestamps.h"

namespace velmora {
namespace {

constexpr char kSelectPatientId[] = "SELECT id FROM patients WHERE id = ?1";

// Sets the content fields, the search keys and updated_at by name; the update test expects the
// number and creation time to stay as they were.
const std::string kUpdateCertificate = "UPDATE certificates SET " +
                                       assignment_list(kCertificateContentFields) +
                                       key_assignments(kCertificateSearched) +
                                       ", updated_at = :now WHERE id = :id";

// The row as the save writes it, or the French message of the first check
// that fails.
Result<Certificate> check_input(const CertificateInput& input) {
  // The kind is compared untrimmed and case-sensitively, so " presence" and "Repos" are refused.
  if (input.kind != "repos" && input.kind != "presence") {
    return fail("Type de certificat invalide.");
  }
  Certificate row;
  row.patient_id = input.patient_id;
  row.kind = input.kind;
  row.date = trim(input.date);
  // The certificate's own date is only required, not read as a calendar date.
  if (row.date.empty()) return fail("La date du certificat est obligatoire.");
  // Only a rest certificate gets a period; a presence row keeps no dates and 0 days even when the
  // input has them.
  if (input.kind == "repos") {
    auto period = read_rest_period(input.start_date, input.end_date);
    if (!period) return std::unexpected(period.error());
    row.start_date = std::move(period->start_date);
    row.end_date = std::move(period->end_date);
    row.days = period->days;
  }
  row.reason = searched_text(optional_text(input.reason));
  row.notes = optional_text(input.notes);
  row.doctor_snapshot = optional_text(input.doctor_snapshot);
  return row;
}

// The statement is finished before returning, so no read stays open when the
// write transaction begins.
Result<bool> patient_exists(const DbLock& lock, int64_t patient_id) {
  auto stmt = Statement::prepare(lock.conn(), kSelectPatientId);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, patient_id);
  return stmt->step();
}

Result<void> update_certificate(const DbLock& lock, int64_t id, const Certificate& row,
                                const std::string& now) {
  auto update = Statement::prepare(lock.conn(), kUpdateCertificate);
  if (!update) return std::unexpected(update.error());
  bind_fields(*update, row, kCertificateContentFields);
  update->bind(":now", now).bind(":id", id);
  if (auto r = update->run(); !r) return r;
  // No changed row means no certificate with this id. The patient was already checked, so an
  // unknown patient is reported first.
  if (sqlite3_changes(lock.conn()) == 0) return fail("Certificat introuvable.");
  return {};
}

// The number and the row of a new certificate, in one immediate transaction.
Result<int64_t> insert_new_certificate(const DbLock& lock, const Certificate& row,
                                       const std::string& now) {
  auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
  if (!transaction) return std::unexpected(transaction.error());
  auto id = insert_certificate(lock, row, now);
  if (!id) return std::unexpected(id.error());
  if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
  return *id;
}

}  // namespace

Result<CertificateDetail> save_certificate(DbState& db, CertificateInput input) {
  auto row = check_input(input);
  if (!row) return std::unexpected(row.error());

  int64_t id = 0;
  {
    DbLock lock = lock_db(db);
    auto found = patient_exists(lock, input.patient_id);
    if (!found) return std::unexpected(found.error());
    if (!*found) return fail("Sélectionnez un patient valide.");

    const std::string now = now_timestamp();
    // An id means an in-place update, a single statement without the immediate transaction a new
    // number needs.
    if (input.id) {
      if (auto r = update_certificate(lock, *input.id, *row, now); !r) {
        return std::unexpected(r.error());
      }
      id = *input.id;
    } else {
      auto inserted = insert_new_certificate(lock, *row, now);
      if (!inserted) return std::unexpected(inserted.error());
      id = *inserted;
    }
  }
  return load_certificate_detail(db, id);
}

}  // namespace velmora
