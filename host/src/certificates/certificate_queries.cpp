/*
 * Runs the certificate list, read, copy and delete commands against the database, each under a
 * hold taken with lock_db. The list binds the normalized search, its LIKE pattern and the kind as
 * ?1 to ?3 and the page as ?4 and ?5. It picks the count query by whether the search is empty.
 * duplicate_certificate lets the connection go before reading the copy back.
 */
#include "certificates/certificate_commands.h"

#include "db/by_id.h"
#include "db/helpers.h"
#include "db/statement.h"

namespace velmora {
namespace {

// Tests the certificate's own number and reason against the escaped pattern ?2; a null reason is
// read as empty, so it simply fails to match.
constexpr char kOwnMatches[] =
    "c.number LIKE ?2 ESCAPE '\\' OR COALESCE(c.reason, '') LIKE ?2 ESCAPE '\\'";

// An empty ?1 lets every row through and an empty ?3 skips the kind filter, so a bare request
// lists every certificate the query can reach.
const std::string kListCondition = std::string("WHERE (?1 = '' OR ") + kOwnMatches + " OR " +
                                   kPatientMatchesPattern + ") AND (?3 = '' OR c.kind = ?3)";

constexpr char kCountPrefix[] =
    "SELECT COUNT(*) FROM certificates c JOIN patients p ON p.id = c.patient_id ";

// The same count for a search, with each patient tested once rather than
// once per certificate (see the prescriptions' list). A certificate counts
// only with its patient there, as in the join.
const std::string kCountSearch =
    std::string("SELECT COUNT(*) FROM certificates c WHERE ?1 <> '' AND (+c.patient_id IN "
                "(SELECT p.id FROM patients p WHERE ") +
    kPatientMatchesPattern + ") OR ((" + kOwnMatches +
    ") AND +c.patient_id IN (SELECT id FROM patients))) AND (?3 = '' OR c.kind = ?3)";

// Newest date first; the id breaks ties between same-day certificates, so the order, and with it
// each page, is fixed.
constexpr char kPageSuffix[] = " ORDER BY c.date DESC, c.id DESC LIMIT ?4 OFFSET ?5";

const std::string kCountCertificates = std::string(kCountPrefix) + kListCondition;

const std::string kCertificatePage =
    std::string(kCertificateSummaryQuery) + " " + kListCondition + kPageSuffix;

constexpr char kDeleteCertificate[] = "DELETE FROM certificates WHERE id = ?1";

// The number and the row of the copy, in one immediate transaction.
Result<int64_t> insert_copy(const DbLock& lock, const Certificate& source) {
  // BEGIN IMMEDIATE takes the write lock before insert_certificate draws the number, so the number
  // and the row are written as one step.
  auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
  if (!transaction) return std::unexpected(transaction.error());
  // A period belongs to one absence; the copy has none until it is saved again.
  Certificate copy = source;
  copy.date = today_date();
  copy.start_date.reset();
  copy.end_date.reset();
  copy.days = 0;
  auto id = insert_certificate(lock, copy, now_timestamp());
  if (!id) return std::unexpected(id.error());
  if (auto r = transaction->commit(); !r) return std::unexpected(r.error());
  return *id;
}

}  // namespace

Result<CertificatePage> list_certificates(DbState& db, std::string query, std::string kind,
                                          std::optional<int64_t> limit,
                                          std::optional<int64_t> offset) {
  const std::string search = search_text(query);
  const std::string pattern = like_pattern(search);
  DbLock lock = lock_db(db);
  // page_limit is given 20 and 100 and page_offset the raw offset; the list tests expect 20 rows
  // by default, at most 100, and a negative offset read as 0.
  return read_list_page<CertificateSummary>(lock, search.empty() ? kCountCertificates : kCountSearch,
                                          kCertificatePage,
                                          page_limit(limit, 20, 100), page_offset(offset),
                                          {search, pattern, kind});
}

Result<CertificateDetail> get_certificate(DbState& db, int64_t id) {
  return load_certificate_detail(db, id);
}

Result<CertificateDetail> duplicate_certificate(DbState& db, int64_t id) {
  int64_t copy = 0;
  {
    // The hold ends with this block, before load_certificate_detail, which is given the DbState
    // rather than this lock.
    DbLock lock = lock_db(db);
    auto source = query_certificate(lock, id);
    if (!source) return std::unexpected(source.error());
    if (!*source) return fail("Certificat introuvable.");
    auto inserted = insert_copy(lock, **source);
    if (!inserted) return std::unexpected(inserted.error());
    copy = *inserted;
  }
  return load_certificate_detail(db, copy);
}

Result<void> delete_certificate(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  return run_by_id(lock.conn(), kDeleteCertificate, id);
}

}  // namespace velmora
