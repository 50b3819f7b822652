// `save_certificate`: creates a certificate, or rewrites one in place, and
// answers it as stored.
//
// The kind, the date and a rest period are checked before the connection is
// taken; nothing is written when a check fails. A new certificate's number and
// its row are written in one immediate transaction, so two copies of the
// program sharing the file can't draw the same number. The connection is let
// go before the read-back.
#pragma once

#include "certificates/certificate.h"
#include "certificates/certificate_input.h"
#include "db/db_state.h"
#include "lib/command_error.h"

namespace velmora {

// A presence certificate is stored without a period and with 0 days, whatever
// the input held.
Result<CertificateDetail> save_certificate(DbState& db, CertificateInput input);

}  // namespace velmora
