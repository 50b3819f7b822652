/*
 * Reads the editor's input through the shared record reader and the field table, and turns the
 * reader's first error into a refusal.
 */
#include "certificates/certificate_input.h"

#include "lib/json_record_reader.h"

namespace velmora {

std::expected<CertificateInput, std::string> read_certificate_input(const Json& value) {
  RecordReader r(value, "CertificateInput", kCertificateInputFields.size());
  CertificateInput input;
  read_fields(r, input, kCertificateInputFields);
  if (r.error()) return std::unexpected(*r.error());
  return input;
}

}  // namespace velmora
