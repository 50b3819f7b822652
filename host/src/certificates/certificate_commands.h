// The certificate commands other than the save: the searchable list, one
// certificate, a copy dated today, and deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "certificates/certificate.h"
#include "db/db_state.h"
#include "db/list_page.h"
#include "db/records.h"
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

// A new certificate of the same kind, dated today, with the next number and
// the source's patient, reason, notes and snapshot, but no period (0 days)
// until it is saved again.
Result<CertificateDetail> duplicate_certificate(DbState& db, int64_t id);

// Removes the certificate; an unknown id is not an error.
Result<void> delete_certificate(DbState& db, int64_t id);

}  // namespace velmora
