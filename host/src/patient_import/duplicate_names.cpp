#include "patient_import/duplicate_names.h"

#include <string>
#include <unordered_set>

#include "patient_import/unicode_lower.h"

namespace velmora {

int64_t count_duplicate_names(const std::vector<LegacyPatient>& patients) {
  std::unordered_set<std::string> seen;
  int64_t count = 0;
  std::string key;
  for (const LegacyPatient& p : patients) {
    if (p.first_name.empty() || p.last_name.empty() || p.birth_date.empty()) continue;
    // Lengths first, so that no two different triples make the same key.
    const std::string first = unicode_lower(p.first_name);
    const std::string last = unicode_lower(p.last_name);
    key = std::to_string(first.size()) + ':' + first + std::to_string(last.size()) + ':' + last;
    key += p.birth_date;
    if (!seen.insert(key).second) ++count;
  }
  return count;
}

}  // namespace velmora
