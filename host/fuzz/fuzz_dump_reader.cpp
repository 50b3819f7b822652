// Raw bytes into the dump reader: it must never crash or read out of bounds,
// and what it gives must hold the reader's promises: never an empty list,
// texts present only when not empty, dates and times in their stored forms,
// and notes made only of generated lines, each on one line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_check.h"
#include "patient_import/dump_reader.h"
#include "patient_import/import_notes.h"

namespace {

bool digits(std::string_view s, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

bool is_date(std::string_view s) {
  return s.size() == 10 && digits(s, 0, 4) && s[4] == '-' && digits(s, 5, 2) && s[7] == '-' &&
         digits(s, 8, 2);
}

bool is_legacy_time(std::string_view s) {
  return s.size() == 25 && is_date(s.substr(0, 10)) && s[10] == 'T' && s.ends_with("+01:00");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view dump(reinterpret_cast<const char*>(data), size);
  auto read = velmora::parse_patient_dump(dump);
  if (!read) {
    check(!read.error().message.empty());
    return 0;
  }
  check(!read->patients.empty());
  for (const velmora::LegacyPatient& p : read->patients) {
    check(p.birth_date.empty() || is_date(p.birth_date));
    check(p.sex.empty() || p.sex == "M" || p.sex == "F");
    check(p.created_at.empty() || is_legacy_time(p.created_at));
    check(p.updated_at.empty() || is_legacy_time(p.updated_at));
    check(p.incomplete_name == (p.first_name.empty() || p.last_name.empty()));
    // A re-import drops exactly these lines: none may read as a doctor's.
    if (!p.notes.empty()) check(velmora::manual_note_lines(p.notes).empty());
  }
  return 0;
}
