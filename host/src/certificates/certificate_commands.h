// The certificate commands: the searchable list, one certificate, the save, a
// copy dated today, and deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "certificates/certificate.h"
#include "certificates/certificate_input.h"
#include "db/db_state.h"
#include "db/document_summaries.h"
#include "db/list_page.h"
#include "lib/command_error.h"
#include "lib/json.h"

namespace velmora {

// One page of the list and the number of all matching certificates.
using CertificatePage = ListPage<CertificateSummary>;

// Newest date first, then the greater id. `query` (trimmed) is looked for in
// the number, the patient's names and phone and the reason; `kind` is matched
// exactly ("" for both). 20 rows when `limit` is absent, else 1 to 100.
Result<CertificatePage> list_certificates(DbState& db, std::string query, std::string kind,
                                          std::optional<int64_t> limit,
                                          std::optional<int64_t> offset);

// The certificate with its patient, or "Certificat introuvable.".
Result<CertificateDetail> get_certificate(DbState& db, int64_t id);

// Creates a certificate, or rewrites one in place, and answers it as stored.
//
// The kind, the date and a rest period are checked before the connection is
// taken; nothing is written when a check fails. A new certificate's number and
// its row are written in one immediate transaction, so two copies of the
// program sharing the file can't draw the same number. The connection is let
// go before the read-back.
//
// A presence certificate is stored without a period and with 0 days, whatever
// the input held.
Result<CertificateDetail> save_certificate(DbState& db, CertificateInput input);

// A new certificate of the same kind, dated today, with the next number and
// the source's patient, reason, notes and snapshot, but no period (0 days)
// until it is saved again.
Result<CertificateDetail> duplicate_certificate(DbState& db, int64_t id);

// Removes the certificate; an unknown id is not an error.
Result<void> delete_certificate(DbState& db, int64_t id);

}  // namespace velmora
