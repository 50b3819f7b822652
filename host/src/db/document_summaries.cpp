/*
 * Reads prescription and certificate summaries from statement rows and writes them as JSON. Both
 * directions follow the field tables in the header, so a row's columns and the JSON keys come from
 * one list. write_summaries wraps the per-record to_json in an array under a key.
 */
#include "db/document_summaries.h"

namespace velmora {
namespace {

// Each element goes through the to_json overload for Rec. An empty list still writes an empty
// array, and the assignment replaces any value already under key.
template <class Rec>
void write_list(Json& j, std::string_view key, const std::vector<Rec>& list) {
  Json array = Json::array();
  for (const Rec& rec : list) array.push_back(rec);
  j[std::string(key)] = std::move(array);
}

}  // namespace

Result<PrescriptionSummary> PrescriptionSummary::from_row(const Statement& row) {
  return read_row_fields(row, kPrescriptionSummaryFields);
}

Result<CertificateSummary> CertificateSummary::from_row(const Statement& row) {
  return read_row_fields(row, kCertificateSummaryFields);
}

void to_json(Json& j, const PrescriptionSummary& s) {
  j = Json::object();
  write_fields(j, s, kPrescriptionSummaryFields);
}

void to_json(Json& j, const CertificateSummary& s) {
  j = Json::object();
  write_fields(j, s, kCertificateSummaryFields);
}

void write_summaries(Json& j, std::string_view key, const std::vector<PrescriptionSummary>& list) {
  write_list(j, key, list);
}

void write_summaries(Json& j, std::string_view key, const std::vector<CertificateSummary>& list) {
  write_list(j, key, list);
}

}  // namespace velmora
