// The rules that turn the values of one legacy tuple into a `LegacyPatient`:
// cleaning, dates and times, sex, phone and address, and the generated note
// lines that carry what has no field of its own.
//
// Results are views (empty means absent) into the dump text, into the caller's
// scratch text or into the dump's storage; `PatientMapper` copies into the
// storage whatever would not outlive the tuple.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "patient_import/legacy_patient.h"

namespace velmora {

// One value of a tuple as read: NULL, or a text (possibly empty).
struct DumpValue {
  bool is_null = true;
  std::string_view text;
  bool may_hold_bom = true;  // false when the reader saw no byte that could start U+FEFF
};

// The legacy columns that the import reads, in the order they are looked up.
enum LegacyColumn : int {
  kPatLastname,
  kPatFirstname,
  kPatId,
  kPatChartno,
  kPatGender,
  kPatBirthdate,
  kPatEmail,
  kPatSocialid,
  kPatRegisteredDatetime,
  kPatPhone,
  kPatZipcode,
  kPatAddress,
  kPatMobile,
  kPatLastAccess,
  kLegacyColumnCount
};

// The column's name in the legacy table.
std::string_view legacy_column_name(LegacyColumn column);


// Absent for NULL; otherwise the value without any U+FEFF, trimmed of white
// space and of the invisible U+200B and U+2060 at both ends, and absent when
// that is empty or reads "null" in any ASCII case. `scratch` holds the
// result when U+FEFF characters had to be taken out.
std::string_view clean_field(DumpValue value, std::string& scratch);

// A cleaned date and time read whole as "YYYY-MM-DD HH:MM:SS" or
// "YYYY-MM-DDTHH:MM:SS", either with a fraction of a second (dropped) and
// then an offset from UTC (+HH, +HH:MM, +HH:MM:SS, or with a minus), written
// into `out` as "YYYY-MM-DDTHH:MM:SS+01:00": a clock time without offset as
// it stands, one with an offset as the same instant; false (and `out`
// untouched) when it reads as neither.
bool legacy_datetime(std::string_view cleaned, std::string& out);

// A cleaned birth date: the part before the first "T" or space read as
// "YYYY-MM-DD" and written into `out` in that form; false when unreadable,
// and for a date of the era before year 1 (ending in " BC").
bool legacy_birth_date(std::string_view cleaned, std::string& out);

// "M", "F", or absent for any other cleaned gender text.
std::string_view legacy_sex(std::string_view cleaned);

// Maps the tuples of one dump, keeping what must outlive a tuple in `storage`.
class PatientMapper {
 public:
  // `dump` is the whole dump text: views into it are kept as they are.
  PatientMapper(std::string_view dump, TextArena& storage) : dump_(dump), storage_(storage) {}

  // Fills `p` (fresh) from one tuple, with a NULL value for every column it lacks.
  void map(const std::array<DumpValue, kLegacyColumnCount>& values, LegacyPatient& p);

 private:
  std::string_view keep(std::string_view text);
  // A text the lists search, kept in NFC as the application stores it, so that
  // a decomposed name in the dump is found, and matched, like a typed one.
  std::string_view keep_composed(std::string_view text);

  std::string_view dump_;
  TextArena& storage_;
  std::array<std::string, kLegacyColumnCount> scratch_;
  std::string notes_;
  std::string work_;
};

}  // namespace velmora
