#include "certificates/certificate_commands.h"

#include "db/by_id.h"
#include "db/statement.h"
#include "db/timestamps.h"

namespace velmora {
namespace {

constexpr char kDeleteCertificate[] = "DELETE FROM certificates WHERE id = ?1";

// The number and the row of the copy, in one immediate transaction.
Result<int64_t> insert_copy(const DbLock& lock, const Certificate& source) {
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

Result<CertificateDetail> duplicate_certificate(DbState& db, int64_t id) {
  int64_t copy = 0;
  {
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
