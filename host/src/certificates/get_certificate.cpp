/*
 * Answers one certificate's detail, found by id, through load_certificate_detail.
 */
#include "certificates/certificate_commands.h"

namespace velmora {

Result<CertificateDetail> get_certificate(DbState& db, int64_t id) {
  return load_certificate_detail(db, id);
}

}  // namespace velmora
