// One line of the prescriptions' or the certificates' list, as the lists, the
// patient page and the dashboard answer it, with the statements that read
// them.
//
// Rows are read by column name, so a statement may select more columns than a
// summary needs. Writers emit every key, in the summary's order, with null for
// an absent optional text; an empty text stays an empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/field_table_sql.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

// Users append their own clause, beginning with a space.
inline constexpr char kPrescriptionSummaryQuery[] =
    "SELECT r.id, r.number, r.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS "
    "patient_name, p.sex AS patient_sex, r.date, r.diagnosis, r.status, (SELECT COUNT(*) FROM "
    "prescription_items i WHERE i.prescription_id = r.id) AS item_count, r.created_at FROM "
    "prescriptions r JOIN patients p ON p.id = r.patient_id";

inline constexpr char kCertificateSummaryQuery[] =
    "SELECT c.id, c.number, c.patient_id, TRIM(p.first_name || ' ' || p.last_name) AS "
    "patient_name, p.sex AS patient_sex, c.kind, c.date, c.start_date, c.end_date, c.days, "
    "c.reason, c.created_at FROM certificates c JOIN patients p ON p.id = c.patient_id";

struct PrescriptionSummary {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string patient_name;
  std::optional<std::string> patient_sex;
  std::string date;
  std::optional<std::string> diagnosis;
  std::string status;
  int64_t item_count = 0;
  std::string created_at;

  static Result<PrescriptionSummary> from_row(const Statement& row);
};

inline constexpr Fields<PrescriptionSummary, 10> kPrescriptionSummaryFields{{
    {"id", "id", &PrescriptionSummary::id},
    {"number", "number", &PrescriptionSummary::number},
    {"patientId", "patient_id", &PrescriptionSummary::patient_id},
    {"patientName", "patient_name", &PrescriptionSummary::patient_name},
    {"patientSex", "patient_sex", &PrescriptionSummary::patient_sex},
    {"date", "date", &PrescriptionSummary::date},
    {"diagnosis", "diagnosis", &PrescriptionSummary::diagnosis},
    {"status", "status", &PrescriptionSummary::status},
    {"itemCount", "item_count", &PrescriptionSummary::item_count},
    {"createdAt", "created_at", &PrescriptionSummary::created_at},
}};

struct CertificateSummary {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string patient_name;
  std::optional<std::string> patient_sex;
  std::string kind;
  std::string date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  int64_t days = 0;
  std::optional<std::string> reason;
  std::string created_at;

  static Result<CertificateSummary> from_row(const Statement& row);
};

inline constexpr Fields<CertificateSummary, 12> kCertificateSummaryFields{{
    {"id", "id", &CertificateSummary::id},
    {"number", "number", &CertificateSummary::number},
    {"patientId", "patient_id", &CertificateSummary::patient_id},
    {"patientName", "patient_name", &CertificateSummary::patient_name},
    {"patientSex", "patient_sex", &CertificateSummary::patient_sex},
    {"kind", "kind", &CertificateSummary::kind},
    {"date", "date", &CertificateSummary::date},
    {"startDate", "start_date", &CertificateSummary::start_date},
    {"endDate", "end_date", &CertificateSummary::end_date},
    {"days", "days", &CertificateSummary::days},
    {"reason", "reason", &CertificateSummary::reason},
    {"createdAt", "created_at", &CertificateSummary::created_at},
}};

// Every key of each summary, in order.
void to_json(Json& j, const PrescriptionSummary& s);
void to_json(Json& j, const CertificateSummary& s);

// Puts `list` under `key` of the object `j`, as an array in list order.
void write_summaries(Json& j, std::string_view key, const std::vector<PrescriptionSummary>& list);
void write_summaries(Json& j, std::string_view key, const std::vector<CertificateSummary>& list);

}  // namespace velmora
