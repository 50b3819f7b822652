/*
 * Lists certificates a page at a time by passing list_documents a description of the certificates
 * table. The description holds its alias, LIKE conditions over the number and reason_key with the
 * backslash escape, the certificate number series, the kind column and the summary query.
 */
#include "certificates/certificate_commands.h"

#include "db/document_number.h"
#include "db/document_search.h"

namespace velmora {
namespace {

const DocumentList kCertificateList{
    "certificates",
    "c",
    R"(c.number LIKE ?W ESCAPE '\' OR c.reason_key LIKE ?W ESCAPE '\')",
    R"(c.reason_key LIKE ?W ESCAPE '\')",
    kCertificateSeries,
    "kind",
    kCertificateSummaryQuery};

}  // namespace

Result<CertificatePage> list_certificates(DbState& db, std::string query, std::string kind,
                                          std::optional<int64_t> limit,
                                          std::optional<int64_t> offset) {
  return list_documents<CertificateSummary>(db, kCertificateList, query, kind, limit, offset);
}

}  // namespace velmora
