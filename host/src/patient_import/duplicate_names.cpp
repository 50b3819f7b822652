#include "patient_import/duplicate_names.h"

#include <string>

#include "patient_import/flat_map.h"
#include "patient_import/unicode_lower.h"

namespace velmora {

int64_t count_duplicate_names(std::span<const LegacyPatient> patients) {
  TextArena keys;
  FlatMap<std::string_view, bool> seen;
  seen.reserve(patients.size());
  int64_t count = 0;
  std::string key;
  for (const LegacyPatient& p : patients) {
    if (p.first_name.empty() || p.last_name.empty() || p.birth_date.empty()) continue;
    key.clear();
    key += p.birth_date;  // a fixed length, so it never runs into the names
    append_name_key(p.first_name, p.last_name, key);
    if (seen.find(key)) {
      ++count;
    } else {
      seen.try_emplace(keys.store(key), true);
    }
  }
  return count;
}

void append_name_key(std::string_view first_name, std::string_view last_name, std::string& key) {
  // The first name's length leads, so that no two different pairs make the
  // same key.
  const size_t length_at = key.size();
  key.append(4, '\0');
  append_unicode_lower(first_name, key);
  const auto first_length = static_cast<uint32_t>(key.size() - length_at - 4);
  for (int b = 0; b < 4; ++b) key[length_at + b] = static_cast<char>(first_length >> (8 * b));
  append_unicode_lower(last_name, key);
}

}  // namespace velmora
