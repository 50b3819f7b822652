// What the certificate editor sends to `save_certificate`, as read from the
// command's `input` argument. Texts are kept as sent; the save trims them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

struct CertificateInput {
  std::optional<int64_t> id;  // absent: a new certificate
  int64_t patient_id = 0;
  std::string kind;
  std::string date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  std::optional<std::string> reason;
  std::optional<std::string> notes;
  std::optional<std::string> doctor_snapshot;
};

inline constexpr Fields<CertificateInput, 9> kCertificateInputFields{{
    {"id", "id", &CertificateInput::id},
    {"patientId", "patient_id", &CertificateInput::patient_id},
    {"kind", "kind", &CertificateInput::kind},
    {"date", "date", &CertificateInput::date},
    {"startDate", "start_date", &CertificateInput::start_date},
    {"endDate", "end_date", &CertificateInput::end_date},
    {"reason", "reason", &CertificateInput::reason},
    {"notes", "notes", &CertificateInput::notes},
    {"doctorSnapshot", "doctor_snapshot", &CertificateInput::doctor_snapshot},
}};

// An object by key or an array of its values in field order; the reason
// of a refusal names "struct CertificateInput".
std::expected<CertificateInput, std::string> read_certificate_input(const Json& value);

}  // namespace velmora
