#include "patient_import/patient_identity.h"

#include <string>

#include "db/text_rules.h"
#include "patient_import/unicode_lower.h"

namespace velmora {
namespace {

enum class Comparison { kUnknown, kAgree, kDiffer };

Comparison compare_names(std::string_view stored, std::string_view row,
                         std::string_view placeholder) {
  stored = trim_view(stored);
  row = trim_view(row);
  if (stored.empty() || row.empty() || stored == placeholder) return Comparison::kUnknown;
  if (stored == row || unicode_lower(stored) == unicode_lower(row)) return Comparison::kAgree;
  return Comparison::kDiffer;
}

Comparison compare_exactly(std::string_view stored, std::string_view row) {
  stored = trim_view(stored);
  row = trim_view(row);
  if (stored.empty() || row.empty()) return Comparison::kUnknown;
  return stored == row ? Comparison::kAgree : Comparison::kDiffer;
}

}  // namespace

bool same_person(const PersonIdentity& stored, const PersonIdentity& row) {
  const Comparison first = compare_names(stored.first_name, row.first_name, kUnknownFirstName);
  const Comparison last = compare_names(stored.last_name, row.last_name, kUnknownLastName);
  const Comparison birth = compare_exactly(stored.birth_date, row.birth_date);
  const Comparison record = compare_exactly(stored.clinical_record, row.clinical_record);
  const bool a_name_differs = first == Comparison::kDiffer || last == Comparison::kDiffer;
  const bool a_name_agrees = first == Comparison::kAgree || last == Comparison::kAgree;
  if (birth == Comparison::kDiffer || record == Comparison::kDiffer) return !a_name_differs;
  if (birth == Comparison::kAgree) return true;
  return a_name_agrees || !a_name_differs;
}

}  // namespace velmora
