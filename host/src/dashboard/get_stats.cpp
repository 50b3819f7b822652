/*
 * Builds the dashboard's Stats under one database lock. It runs five COUNT queries in a fixed
 * order, then reads the six latest prescription summaries. The local helper count prepares a
 * statement, binds the date as ?1 only when one is given, and reads its first integer. Each step
 * returns the first database error unchanged, so a failing query gives no partial answer.
 */
#include "dashboard/dashboard_commands.h"

#include <string>

#include "db/statement.h"
#include "db/timestamps.h"

namespace velmora {
namespace {

constexpr char kCountPatients[] = "SELECT COUNT(*) FROM patients";
constexpr char kCountPrescriptions[] = "SELECT COUNT(*) FROM prescriptions";
constexpr char kCountMedications[] = "SELECT COUNT(*) FROM medications";
constexpr char kCountCertificates[] = "SELECT COUNT(*) FROM certificates";
// The date column must equal today's date exactly, so a prescription written today but dated
// yesterday is not counted; status is not filtered, so drafts count too.
constexpr char kCountToday[] = "SELECT COUNT(*) FROM prescriptions WHERE date = ?1";
// Appended as text to the shared summary query, which therefore must end where an ORDER BY may
// follow and must call the prescriptions table r. Equal dates put the greater id first, and at
// most six rows are kept.
constexpr char kRecentSuffix[] = " ORDER BY r.date DESC, r.id DESC LIMIT 6";

Result<int64_t> count(const DbLock& lock, const char* sql, const std::string* date = nullptr) {
  auto stmt = Statement::prepare(lock.conn(), sql);
  if (!stmt) return std::unexpected(stmt.error());
  if (date) stmt->bind(1, *date);
  return stmt->first_integer();
}

}  // namespace

Result<Stats> get_stats(DbState& db) {
  // The lock is held until return, across every query below, including the summaries.
  DbLock lock = lock_db(db);
  Stats stats;
  auto patients = count(lock, kCountPatients);
  if (!patients) return std::unexpected(patients.error());
  stats.patient_count = *patients;
  auto prescriptions = count(lock, kCountPrescriptions);
  if (!prescriptions) return std::unexpected(prescriptions.error());
  stats.prescription_count = *prescriptions;
  auto medications = count(lock, kCountMedications);
  if (!medications) return std::unexpected(medications.error());
  stats.medication_count = *medications;
  auto certificates = count(lock, kCountCertificates);
  if (!certificates) return std::unexpected(certificates.error());
  stats.certificate_count = *certificates;
  const std::string today = today_date();
  auto dated_today = count(lock, kCountToday, &today);
  if (!dated_today) return std::unexpected(dated_today.error());
  stats.today_count = *dated_today;

  auto recent = Statement::prepare(lock.conn(), std::string(kPrescriptionSummaryQuery) +
                                                    kRecentSuffix);
  if (!recent) return std::unexpected(recent.error());
  auto rows = read_all<PrescriptionSummary>(*recent);
  if (!rows) return std::unexpected(rows.error());
  stats.recent = std::move(*rows);
  return stats;
}

}  // namespace velmora
