/*
 * Stores and reads certificates in SQLite. The SQL text is built once from the field tables, so
 * columns, parameters and search keys follow those tables. Insertion draws the next number under
 * the caller's lock, binds the content fields and returns the new rowid. The detail loader takes
 * its own lock and adds the patient.
 */
#include "certificates/certificate.h"

#include "db/by_id.h"
#include "db/document_number.h"
#include "db/field_table_sql.h"
#include "db/search_keys.h"

namespace velmora {
namespace {

// Selects the numbers from ?1 inclusive up to ?2 exclusive. next_document_number receives this
// query together with kCertificateSeries.
constexpr char kSelectCertificateNumbers[] =
    "SELECT number FROM certificates WHERE number >= ?1 AND number < ?2";

const std::string kSelectCertificate =
    "SELECT " + column_list(kCertificateFields) + " FROM certificates WHERE id = ?1";

// created_at and updated_at both take the same :now, so a new row starts with equal times. The
// search-key columns are filled from kCertificateSearched.
const std::string kInsertCertificate =
    "INSERT INTO certificates (number, " + column_list(kCertificateContentFields) +
    key_columns(kCertificateSearched) + ", created_at, updated_at) VALUES (:number, " +
    parameter_list(kCertificateContentFields) + key_values(kCertificateSearched) + ", :now, :now)";

Result<std::string> next_certificate_number(const DbLock& lock) {
  return next_document_number(lock.conn(), kSelectCertificateNumbers, kCertificateSeries);
}

}  // namespace

Result<Certificate> Certificate::from_row(const Statement& row) {
  return read_row_fields(row, kCertificateFields);
}

void to_json(Json& j, const Certificate& c) {
  j = Json::object();
  write_fields(j, c, kCertificateFields);
}

void to_json(Json& j, const CertificateDetail& detail) {
  j = Json::object();
  j["certificate"] = detail.certificate;
  j["patient"] = detail.patient;
}

Result<std::optional<Certificate>> query_certificate(const DbLock& lock, int64_t id) {
  return read_by_id<Certificate>(lock.conn(), kSelectCertificate, id);
}

Result<int64_t> insert_certificate(const DbLock& lock, const Certificate& row,
                                   const std::string& now) {
  auto number = next_certificate_number(lock);
  if (!number) return std::unexpected(number.error());
  auto insert = Statement::prepare(lock.conn(), kInsertCertificate);
  if (!insert) return std::unexpected(insert.error());
  insert->bind(":number", *number);
  bind_fields(*insert, row, kCertificateContentFields);
  insert->bind(":now", now);
  if (auto r = insert->run(); !r) return std::unexpected(r.error());
  // This is read while the lock is still held, so it is the rowid of this insert.
  return sqlite3_last_insert_rowid(lock.conn());
}

Result<CertificateDetail> load_certificate_detail(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  auto certificate = query_certificate(lock, id);
  if (!certificate) return std::unexpected(certificate.error());
  // A missing row is a refusal, kept distinct from a database error.
  if (!*certificate) return fail("Certificat introuvable.");
  auto patient = read_patient(lock.conn(), (*certificate)->patient_id);
  if (!patient) return std::unexpected(patient.error());
  return CertificateDetail{std::move(**certificate), std::move(*patient)};
}

}  // namespace velmora
