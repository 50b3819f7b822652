/*
 * Lists prescriptions through the shared document search, configured by kPrescriptionList.
 */
#include "prescriptions/prescription_commands.h"

#include "db/document_number.h"
#include "db/document_search.h"

namespace velmora {
namespace {

// Gives list_documents the prescriptions table under alias r, a number condition escaped with a
// backslash, a null entry, the prescription series, the status column and the summary query; the
// tests show % and _ in a query matching only themselves.
const DocumentList kPrescriptionList{"prescriptions",
                                     "r",
                                     R"(r.number LIKE ?W ESCAPE '\')",
                                     nullptr,
                                     kPrescriptionSeries,
                                     "status",
                                     kPrescriptionSummaryQuery};

}  // namespace

Result<PrescriptionPage> list_prescriptions(DbState& db, std::string query, std::string status,
                                            std::optional<int64_t> limit,
                                            std::optional<int64_t> offset) {
  return list_documents<PrescriptionSummary>(db, kPrescriptionList, query, status, limit, offset);
}

}  // namespace velmora
