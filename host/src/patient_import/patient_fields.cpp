#include "patient_import/patient_fields.h"

#include <cstring>
#include <iterator>

#include "db/text_rules.h"
#include "lib/ascii_text.h"
#include "lib/clock.h"
#include "lib/nfc_text.h"
#include "patient_import/import_notes.h"

namespace velmora {
namespace {

struct NamedColumn {
  LegacyColumn column;
  std::string_view name;
};

// Each column beside its name, so that the names cannot fall out of the
// enum's order unnoticed.
constexpr NamedColumn kColumnNames[] = {
    {kPatLastname, "pat_lastname"},
    {kPatFirstname, "pat_firstname"},
    {kPatId, "pat_id"},
    {kPatChartno, "pat_chartno"},
    {kPatGender, "pat_gender"},
    {kPatBirthdate, "pat_birthdate"},
    {kPatEmail, "pat_email"},
    {kPatSocialid, "pat_socialid"},
    {kPatRegisteredDatetime, "pat_registered_datetime"},
    {kPatPhone, "pat_phone"},
    {kPatZipcode, "pat_zipcode"},
    {kPatAddress, "pat_address"},
    {kPatMobile, "pat_mobile"},
    {kPatLastAccess, "pat_last_access"},
};

constexpr bool names_follow_the_enum() {
  if (std::size(kColumnNames) != kLegacyColumnCount) return false;
  for (size_t i = 0; i < std::size(kColumnNames); ++i) {
    if (kColumnNames[i].column != static_cast<int>(i) || kColumnNames[i].name.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(names_follow_the_enum(), "every legacy column needs its name, in the enum's order");

constexpr std::string_view kBom = "\xEF\xBB\xBF";


// Digits read from `s` at `i`: between 1 and `max_digits` of them.
bool read_number(std::string_view s, size_t& i, int min_digits, int max_digits, int& value) {
  int n = 0;
  value = 0;
  while (i < s.size() && n < max_digits && s[i] >= '0' && s[i] <= '9') {
    value = value * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  return n >= min_digits;
}

// "YYYY-MM-DD" at the start of `s` (one-digit months and days accepted), a real
// calendar day; `i` ends after it.
bool read_date(std::string_view s, size_t& i, int& year, int& month, int& day) {
  if (!read_number(s, i, 4, 4, year)) return false;
  if (i >= s.size() || s[i] != '-') return false;
  ++i;
  if (!read_number(s, i, 1, 2, month)) return false;
  if (i >= s.size() || s[i] != '-') return false;
  ++i;
  if (!read_number(s, i, 1, 2, day)) return false;
  return is_valid_date(year, month, day);
}

void append_padded(std::string& out, int value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<size_t>(width));
}

void append_date(std::string& out, int year, int month, int day) {
  append_padded(out, year, 4);
  out += '-';
  append_padded(out, month, 2);
  out += '-';
  append_padded(out, day, 2);
}

// The offset from UTC that PostgreSQL writes after a timestamptz value, at
// `i`: +HH, +HH:MM or +HH:MM:SS (or with a minus), in seconds.
bool read_utc_offset(std::string_view s, size_t& i, int& seconds) {
  if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
  const int sign = s[i] == '-' ? -1 : 1;
  ++i;
  int hours = 0, minutes = 0, secs = 0;
  if (!read_number(s, i, 2, 2, hours) || hours > 15) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!read_number(s, i, 2, 2, minutes) || minutes > 59) return false;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!read_number(s, i, 2, 2, secs) || secs > 59) return false;
    }
  }
  seconds = sign * (hours * 3600 + minutes * 60 + secs);
  return true;
}

// U+200B (zero-width space), U+2060 (word joiner) and U+FEFF are invisible
// and no white space: typed or pasted around a name they keep it from
// matching its twin.
constexpr std::string_view kInvisibleMarks[] = {"\xE2\x80\x8B", "\xE2\x81\xA0", kBom};

size_t invisible_prefix(std::string_view text) {
  for (std::string_view mark : kInvisibleMarks) {
    if (text.starts_with(mark)) return mark.size();
  }
  return 0;
}

size_t invisible_suffix(std::string_view text) {
  for (std::string_view mark : kInvisibleMarks) {
    if (text.ends_with(mark)) return mark.size();
  }
  return 0;
}

// A date and time as PostgreSQL writes a timestamp or timestamptz value.
struct DumpDateTime {
  int year, month, day, hour, minute, second;
  bool has_offset = false;
  int offset = 0;  // seconds east of UTC

  int64_t unix_seconds() const {
    return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
  }
};

// `cleaned` read whole as "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS", with
// a fraction of a second (dropped) and then an offset from UTC, both optional.
bool read_date_time(std::string_view cleaned, DumpDateTime& t) {
  size_t i = 0;
  int& year = t.year;
  int& month = t.month;
  int& day = t.day;
  int& hour = t.hour;
  int& minute = t.minute;
  int& second = t.second;
  if (!read_date(cleaned, i, year, month, day)) return false;
  if (i >= cleaned.size() || (cleaned[i] != ' ' && cleaned[i] != 'T')) return false;
  ++i;
  if (!read_number(cleaned, i, 1, 2, hour) || hour > 23) return false;
  if (i >= cleaned.size() || cleaned[i++] != ':') return false;
  if (!read_number(cleaned, i, 1, 2, minute) || minute > 59) return false;
  if (i >= cleaned.size() || cleaned[i++] != ':') return false;
  if (!read_number(cleaned, i, 1, 2, second) || second > 59) return false;
  // A fraction of a second, as now() fills a timestamp column: the whole
  // seconds are kept.
  if (i < cleaned.size() && cleaned[i] == '.') {
    const size_t digits_at = ++i;
    while (i < cleaned.size() && cleaned[i] >= '0' && cleaned[i] <= '9') ++i;
    if (i == digits_at) return false;
  }
  t.has_offset = i < cleaned.size();
  if (t.has_offset && (!read_utc_offset(cleaned, i, t.offset) || i != cleaned.size())) return false;
  return true;
}

}  // namespace

std::string_view legacy_column_name(LegacyColumn column) { return kColumnNames[column].name; }

std::string_view clean_field(DumpValue value, std::string& scratch) {
  if (value.is_null) return {};
  std::string_view text = value.text;
  if (value.may_hold_bom && text.find(kBom) != std::string_view::npos) {
    scratch.clear();
    size_t from = 0;
    for (size_t at; (at = text.find(kBom, from)) != std::string_view::npos; from = at + 3) {
      scratch.append(text.substr(from, at - from));
    }
    scratch.append(text.substr(from));
    text = scratch;
  }
  text = trim_view(text);
  // Invisible marks and white space may stand in any order at either end.
  for (size_t mark; (mark = invisible_prefix(text)) != 0;) text = trim_view(text.substr(mark));
  for (size_t mark; (mark = invisible_suffix(text)) != 0;) {
    text = trim_view(text.substr(0, text.size() - mark));
  }
  if (text.empty() || equals_ignoring_ascii_case(text, "null")) return {};
  return text;
}

bool legacy_datetime(std::string_view cleaned, std::string& out) {
  DumpDateTime t;
  if (!read_date_time(cleaned, t)) return false;
  int year = t.year, month = t.month, day = t.day, hour = t.hour, minute = t.minute,
      second = t.second;
  // A timestamptz value carries the server's offset: the same instant is
  // written at the fixed offset below.
  if (t.has_offset) {
    constexpr int kWrittenOffset = 3600;
    int64_t seconds = t.unix_seconds() + kWrittenOffset;
    const int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    seconds -= days * 86400;
    const CivilTime civil = civil_from_days(days);
    if (civil.year < 0 || civil.year > 9999) return false;
    year = static_cast<int>(civil.year);
    month = civil.month;
    day = civil.day;
    hour = static_cast<int>(seconds / 3600);
    minute = static_cast<int>(seconds / 60 % 60);
    second = static_cast<int>(seconds % 60);
  }
  out.clear();
  append_date(out, year, month, day);
  out += 'T';
  append_padded(out, hour, 2);
  out += ':';
  append_padded(out, minute, 2);
  out += ':';
  append_padded(out, second, 2);
  // The legacy program stored local clock times without an offset; the
  // practice's clock ran at UTC+1, whatever this machine's zone is.
  out += "+01:00";
  return true;
}

bool legacy_birth_date(std::string_view cleaned, std::string& out) {
  // PostgreSQL writes a date before year 1 with its era ("0044-03-15 BC"):
  // read without it, it would be a date 2,000 years off.
  const size_t size = cleaned.size();
  if (size > 3 && cleaned[size - 3] == ' ' && equals_ignoring_ascii_case(cleaned.substr(size - 2), "bc")) {
    return false;
  }
  // A timestamptz column dumped under another zone than the one the date was
  // entered in writes a birth at local midnight as the evening before
  // ("1980-05-02 23:00:00+00"): the day is the one of that instant here. At
  // midnight in its own offset, the value is the day as it was entered.
  if (DumpDateTime t; read_date_time(cleaned, t) && t.has_offset &&
                      (t.hour != 0 || t.minute != 0 || t.second != 0)) {
    const int64_t seconds = t.unix_seconds();
    const int64_t local = seconds + local_offset_at(seconds);
    const CivilTime civil = civil_from_days(local >= 0 ? local / 86400 : (local - 86399) / 86400);
    if (civil.year < 1 || civil.year > 9999) return false;
    out.clear();
    append_date(out, static_cast<int>(civil.year), civil.month, civil.day);
    return true;
  }
  const std::string_view part = cleaned.substr(0, cleaned.find_first_of("T "));
  size_t i = 0;
  int year, month, day;
  if (!read_date(part, i, year, month, day) || i != part.size()) return false;
  out.clear();
  append_date(out, year, month, day);
  return true;
}

std::string_view legacy_sex(std::string_view cleaned) {
  // Folding ASCII letters only is exact here: no other character lower-cases
  // to a text made of ASCII letters alone.
  for (std::string_view word : {"f", "femme", "woman", "female", "feminin"}) {
    if (equals_ignoring_ascii_case(cleaned, word)) return "F";
  }
  for (std::string_view word : {"h", "m", "man", "male", "homme", "masculin"}) {
    if (equals_ignoring_ascii_case(cleaned, word)) return "M";
  }
  return {};
}

std::string_view PatientMapper::keep(std::string_view text) {
  if (text.empty()) return {};
  const bool in_dump = text.data() >= dump_.data() && text.data() < dump_.data() + dump_.size();
  return in_dump ? text : storage_.store(text);
}

std::string_view PatientMapper::keep_composed(std::string_view text) {
  const std::string composed = nfc_text(text);
  return composed == text ? keep(text) : storage_.store(composed);
}

void PatientMapper::map(const std::array<DumpValue, kLegacyColumnCount>& values,
                        LegacyPatient& p) {
  std::array<std::string_view, kLegacyColumnCount> clean;
  for (int c = 0; c < kLegacyColumnCount; ++c) clean[c] = clean_field(values[c], scratch_[c]);

  p.legacy_id = keep(clean[kPatId]);
  p.clinical_record = keep_composed(clean[kPatChartno]);
  p.first_name = keep_composed(clean[kPatFirstname]);
  p.last_name = keep_composed(clean[kPatLastname]);
  p.email = keep(clean[kPatEmail]);
  p.sex = legacy_sex(clean[kPatGender]);

  if (!clean[kPatBirthdate].empty()) {
    if (legacy_birth_date(clean[kPatBirthdate], work_)) {
      // Most dates are already in the stored form: keep the dump's own bytes.
      const std::string_view date = clean[kPatBirthdate].substr(0, 10);
      p.birth_date = keep(date == work_ ? date : std::string_view(work_));
    } else {
      p.invalid_birth_date = true;
    }
  }

  const std::string_view phone = clean[kPatPhone];
  const std::string_view mobile = clean[kPatMobile];
  p.phone = keep_composed(phone.empty() ? mobile : phone);

  if (!clean[kPatAddress].empty()) {
    if (clean[kPatZipcode].empty()) {
      p.address = keep(clean[kPatAddress]);
    } else {
      work_.assign(clean[kPatAddress]);
      work_ += " (";
      work_ += clean[kPatZipcode];
      work_ += ')';
      p.address = storage_.store(work_);
    }
  }

  if (!clean[kPatRegisteredDatetime].empty() &&
      legacy_datetime(clean[kPatRegisteredDatetime], work_)) {
    p.created_at = storage_.store(work_);
  }
  if (!clean[kPatLastAccess].empty() && legacy_datetime(clean[kPatLastAccess], work_)) {
    p.updated_at = storage_.store(work_);
  } else {
    p.updated_at = p.created_at;
  }

  notes_.clear();
  // A generated line never spans lines: a line break inside the value would
  // start a line that the next import takes for one the doctor wrote.
  auto add_line = [this](std::string_view label, std::string_view value = {}) {
    if (!notes_.empty()) notes_ += '\n';
    notes_ += label;
    if (!value.empty()) notes_ += ' ';
    for (size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
      notes_ += (c == '\n' || c == '\r') ? ' ' : c;
    }
  };
  if (const std::string_view social = clean[kPatSocialid]; !social.empty()) {
    // An age typed into this field ("45 ans") is told apart from a number by
    // its letters; ASCII folding finds "an" exactly as full lower-casing would.
    bool has_an = false;
    for (size_t i = 0; i + 1 < social.size() && !has_an; ++i) {
      has_an = ascii_lower(social[i]) == 'a' && ascii_lower(social[i + 1]) == 'n';
    }
    add_line(has_an ? kAgeLabel : kSocialNumberLabel, social);
  }
  if (!phone.empty() && !mobile.empty() && phone != mobile) add_line(kMobileLabel, mobile);
  if (p.first_name.empty()) add_line(kNoFirstNameLine);
  if (p.last_name.empty()) add_line(kNoLastNameLine);
  p.notes = storage_.store(notes_);

  p.incomplete_name = p.first_name.empty() || p.last_name.empty();
}

}  // namespace velmora
