// The stored certificate, the answer that carries it with its patient, and the
// reads and numbering that the certificate commands share.
//
// A certificate attests a consultation ("presence") or prescribes rest
// ("repos"); only a rest certificate carries a period, and its `days` count
// both ends. Its number is drawn once, when it is created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_state.h"
#include "db/patient_record.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

struct Certificate {
  int64_t id = 0;
  std::string number;
  int64_t patient_id = 0;
  std::string kind;  // "presence" or "repos"
  std::string date;
  std::optional<std::string> start_date;
  std::optional<std::string> end_date;
  int64_t days = 0;
  std::optional<std::string> reason;
  std::optional<std::string> notes;
  std::optional<std::string> doctor_snapshot;
  std::string created_at;
  std::string updated_at;

  // The current row, by column name; fails with a short English text.
  static Result<Certificate> from_row(const Statement& row);
};

// What a save or a copy writes; the store keeps the id, the number and the
// times around it.
inline constexpr Fields<Certificate, 9> kCertificateContentFields{{
    {"patientId", "patient_id", &Certificate::patient_id},
    {"kind", "kind", &Certificate::kind},
    {"date", "date", &Certificate::date},
    {"startDate", "start_date", &Certificate::start_date},
    {"endDate", "end_date", &Certificate::end_date},
    {"days", "days", &Certificate::days},
    {"reason", "reason", &Certificate::reason},
    {"notes", "notes", &Certificate::notes},
    {"doctorSnapshot", "doctor_snapshot", &Certificate::doctor_snapshot},
}};

inline constexpr auto kCertificateFields =
    joined_fields(Fields<Certificate, 2>{{
                      {"id", "id", &Certificate::id},
                      {"number", "number", &Certificate::number},
                  }},
                  kCertificateContentFields,
                  Fields<Certificate, 2>{{
                      {"createdAt", "created_at", &Certificate::created_at},
                      {"updatedAt", "updated_at", &Certificate::updated_at},
                  }});

struct CertificateDetail {
  Certificate certificate;
  Patient patient;
};

void to_json(Json& j, const Certificate& c);
void to_json(Json& j, const CertificateDetail& detail);

// The certificate with this id, absent when there is none, or the database's
// text. The caller holds the connection.
Result<std::optional<Certificate>> query_certificate(const DbLock& lock, int64_t id);

// Writes `row`'s content as a new certificate with the next number of the
// current local year ("CERT-2026-0042"), created and updated `now`; gives its
// id. Call inside an immediate transaction, so that the number and the row
// can't be separated.
Result<int64_t> insert_certificate(const DbLock& lock, const Certificate& row,
                                   const std::string& now);

// The certificate and its patient, read under a lock of its own: the caller
// must not hold the connection. Fails with "Certificat introuvable.",
// "Patient introuvable." or the database's text.
Result<CertificateDetail> load_certificate_detail(DbState& db, int64_t id);

}  // namespace velmora
