/*
 * Tests the patient field rules end to end: each case is written as an INSERT, read with
 * parse_patient_dump, and fields of the resulting LegacyPatient are compared with expected text.
 * One table covers cleaning, composition, dates and times, sex, phone, address and note lines.
 * Further tests cover name composition, the invalid-birth-date and incomplete-name flags, and
 * birth dates with an offset read under a chosen time zone.
 */
#include "patient_import/patient_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "patient_import/dump_reader.h"
#include "testing/zone_for_test.h"

namespace velmora {
namespace {

// The values come through the reader, which hands each tuple to the mapper: a
// dump of one row is the shortest way to write a tuple's values, escapes and
// NULLs included.
std::string row_with(const std::string& columns, const std::string& values) {
  // Every row names the patient in full, so no missing-name line ever appears and the notes
  // expected by the field cases hold only the lines those cases add.
  return "INSERT INTO e2_pat (pat_lastname, pat_firstname, " + columns +
         ") VALUES ('Ben Salah', 'Amel', " + values + ");";
}

// An empty view stands for an absent field, so it is shown as "<absent>"; a failure then prints a
// word instead of nothing.
std::string shown(std::string_view field) {
  return field.empty() ? "<absent>" : std::string(field);
}

struct FieldCase {
  const char* columns;
  const char* values;
  // A pointer to the LegacyPatient member under test, so that one table can check any of its
  // string view fields.
  std::string_view LegacyPatient::*field;
  std::string expected;
};

// The sex cases fold ASCII only: "féminin" holds a non-ASCII é and matches no word, and the
// unquoted 2 cleans to "2", which matches none either. "45 ANS" holds a and n next to each other
// in some case and takes the age label, while "1 234 567 89" takes the social number label.
TEST(PatientFields, MapsLegacyColumnsToPatientFields) {
  // Offsets traced through legacy_datetime: "2020-06-01 12:00:00+02" is 10:00 UTC, written at
  // +01:00 as 11:00. "2015-12-31 23:30:00-01" is 00:30 UTC on the next day, so 01:30. "+00:09:21"
  // takes off 561 seconds, moving midnight to 23:50:39 UTC the day before, which is 00:50:39 at
  // +01:00. A one-digit "+1", a trailing " BC", a space before the offset, a date alone and a dot
  // without digits each fail the read, so created_at is absent.
  const FieldCase cases[] = {
      {"pat_id", "17", &LegacyPatient::legacy_id, "17"},
      {"pat_chartno", "' 0042 '", &LegacyPatient::clinical_record, "0042"},
      // Invisible marks around a value go as white space does, not inside it.
      {"pat_chartno", "'\u200bD-1'", &LegacyPatient::clinical_record, "D-1"},
      {"pat_chartno", "' \u2060 D-1\u200b\u200b '", &LegacyPatient::clinical_record, "D-1"},
      {"pat_chartno", "'D\u200b-1\ufeff'", &LegacyPatient::clinical_record, "D\u200b-1"},
      {"pat_chartno", "'\u200b\u2060'", &LegacyPatient::clinical_record, "<absent>"},
      {"pat_email", "'\u2060a@b.tn'", &LegacyPatient::email, "a@b.tn"},
      // Searched texts arrive composed, as the application stores them.
      {"pat_chartno", "'N\u0303-1'", &LegacyPatient::clinical_record, "\u00d1-1"},
      {"pat_phone", "'71 000 000 a\u0300 9h'", &LegacyPatient::phone, "71 000 000 \u00e0 9h"},
      {"pat_email", "'a@b.tn'", &LegacyPatient::email, "a@b.tn"},
      {"pat_birthdate", "'1980-05-03 00:00:00'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'1980-05-03T00:00:00'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'1980-5-3'", &LegacyPatient::birth_date, "1980-05-03"},
      {"pat_birthdate", "'03/05/1980'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_birthdate", "'1980-02-30'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_birthdate", "'0044-03-15 BC'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_birthdate", "'0044-03-15 00:00:00 BC'", &LegacyPatient::birth_date, "<absent>"},
      {"pat_birthdate", "'0044-03-15'", &LegacyPatient::birth_date, "0044-03-15"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-03-12T10:22:33'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33.5'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2012-05-06 10:11:12.345678'", &LegacyPatient::created_at,
       "2012-05-06T10:11:12+01:00"},
      {"pat_registered_datetime", "'2012-05-06T10:11:12.3'", &LegacyPatient::created_at,
       "2012-05-06T10:11:12+01:00"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33.'", &LegacyPatient::created_at,
       "<absent>"},
      // timestamptz values: the same instant, at the fixed offset.
      {"pat_registered_datetime", "'2015-03-12 10:22:33.5+01'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33+01'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2020-06-01 12:00:00+02'", &LegacyPatient::created_at,
       "2020-06-01T11:00:00+01:00"},
      {"pat_registered_datetime", "'2016-07-02 01:30:00+02'", &LegacyPatient::created_at,
       "2016-07-02T00:30:00+01:00"},
      {"pat_registered_datetime", "'2016-07-01 23:30:00+00'", &LegacyPatient::created_at,
       "2016-07-02T00:30:00+01:00"},
      {"pat_registered_datetime", "'2015-03-12 04:22:33-05'", &LegacyPatient::created_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime", "'2015-12-31 23:30:00-01'", &LegacyPatient::created_at,
       "2016-01-01T01:30:00+01:00"},
      {"pat_registered_datetime", "'2016-03-01 00:10:00+02'", &LegacyPatient::created_at,
       "2016-02-29T23:10:00+01:00"},
      {"pat_registered_datetime", "'2015-03-12 15:52:33+05:30'", &LegacyPatient::created_at,
       "2015-03-12T11:22:33+01:00"},
      {"pat_registered_datetime", "'1900-01-01 00:00:00+00:09:21'", &LegacyPatient::created_at,
       "1900-01-01T00:50:39+01:00"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33+1'", &LegacyPatient::created_at,
       "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33+01 BC'", &LegacyPatient::created_at,
       "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33 +01'", &LegacyPatient::created_at,
       "<absent>"},
      {"pat_registered_datetime", "'2015-03-12'", &LegacyPatient::created_at, "<absent>"},
      {"pat_registered_datetime", "'2015-03-12 10:22:33'", &LegacyPatient::updated_at,
       "2015-03-12T10:22:33+01:00"},
      {"pat_registered_datetime, pat_last_access", "'2015-03-12 10:22:33', '2020-01-02 03:04:05'",
       &LegacyPatient::updated_at, "2020-01-02T03:04:05+01:00"},
      {"pat_registered_datetime, pat_last_access", "'2015-03-12 10:22:33', 'jamais'",
       &LegacyPatient::updated_at, "2015-03-12T10:22:33+01:00"},
      {"pat_gender", "'Femme'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'F'", &LegacyPatient::sex, "F"},
      {"pat_gender", "' female '", &LegacyPatient::sex, "F"},
      {"pat_gender", "'WOMAN'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'feminin'", &LegacyPatient::sex, "F"},
      {"pat_gender", "'Homme'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'M'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'H'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'Masculin'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'male'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'man'", &LegacyPatient::sex, "M"},
      {"pat_gender", "'féminin'", &LegacyPatient::sex, "<absent>"},
      {"pat_gender", "2", &LegacyPatient::sex, "<absent>"},
      {"pat_gender", "'x'", &LegacyPatient::sex, "<absent>"},
      {"pat_phone", "'71 000 000'", &LegacyPatient::phone, "71 000 000"},
      {"pat_phone, pat_mobile", "NULL, '98 111 222'", &LegacyPatient::phone, "98 111 222"},
      {"pat_phone, pat_mobile", "'71 000 000', '98 111 222'", &LegacyPatient::phone,
       "71 000 000"},
      {"pat_address, pat_zipcode", "'12 rue X', '1002'", &LegacyPatient::address,
       "12 rue X (1002)"},
      {"pat_address", "'12 rue X'", &LegacyPatient::address, "12 rue X"},
      {"pat_address, pat_zipcode", "'  ', '1002'", &LegacyPatient::address, "<absent>"},
      {"pat_address, pat_zipcode", "'12 rue X', 'null'", &LegacyPatient::address, "12 rue X"},
      {"pat_socialid", "'45 ANS'", &LegacyPatient::notes,
       "Âge indiqué dans l'ancien logiciel : 45 ANS"},
      {"pat_socialid", "'1 234 567 89'", &LegacyPatient::notes,
       "N° sécurité sociale : 1 234 567 89"},
      {"pat_phone, pat_mobile", "'71 000 000', '98 111 222'", &LegacyPatient::notes,
       "Téléphone mobile : 98 111 222"},
      {"pat_phone, pat_mobile", "'71 000 000', ' 71 000 000'", &LegacyPatient::notes, "<absent>"},
      {"pat_phone, pat_mobile", "NULL, '98 111 222'", &LegacyPatient::notes, "<absent>"},
      {"pat_socialid, pat_phone, pat_mobile", "'2 ans', '1', '2'", &LegacyPatient::notes,
       "Âge indiqué dans l'ancien logiciel : 2 ans\nTéléphone mobile : 2"},
      // A generated line never spans lines: the value's line breaks become spaces.
      {"pat_socialid", "'1\n2'", &LegacyPatient::notes, "N° sécurité sociale : 1 2"},
      {"pat_socialid", "E'1\\r\\n2\\r3\\n\\n4'", &LegacyPatient::notes,
       "N° sécurité sociale : 1 2 3  4"},
      {"pat_phone, pat_mobile", "'71', '98\n111'", &LegacyPatient::notes,
       "Téléphone mobile : 98 111"},
      {"pat_phone, pat_mobile", "NULL, '98\n111'", &LegacyPatient::phone, "98\n111"},
  };
  for (const FieldCase& c : cases) {
    const std::string dump = row_with(c.columns, c.values);
    // Each case is a dump of its own, so nothing carries over between cases, and exactly one
    // patient must come out.
    auto read = parse_patient_dump(dump);
    ASSERT_TRUE(read) << c.columns << " = " << c.values << ": " << read.error().message;
    ASSERT_EQ(read->patients.size(), 1u);
    // In the escape string the value holds CR LF, CR, then LF LF. add_line drops the CR of a pair
    // and turns every other break into a space, hence the two spaces before 4. The phone field
    // itself keeps its line break; only note lines are flattened.
    EXPECT_EQ(shown(read->patients[0].*(c.field)), c.expected) << c.columns << " = " << c.values;
  }
}

TEST(PatientFields, ComposesTheNamesAsTheApplicationStoresThem) {
  const std::string dump =
      "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('Mu\u0308ller', 'He\u0301le\u0300ne');\n"
      "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES ('M\u00fcller', 'Ana\u00efs');\n";
  auto read = parse_patient_dump(dump);
  ASSERT_TRUE(read) << read.error().message;
  ASSERT_EQ(read->patients.size(), 2u);
  EXPECT_EQ(read->patients[0].last_name, "M\u00fcller");
  EXPECT_EQ(read->patients[0].first_name, "H\u00e9l\u00e8ne");
  EXPECT_EQ(read->patients[1].last_name, "M\u00fcller");
  EXPECT_EQ(read->patients[1].first_name, "Ana\u00efs");
}

// invalid_birth_date is set only when a birth date is present but unreadable: an empty text and
// NULL both clean to absent and are not flagged. In the last case the first name typed as 'null'
// counts as missing, and map writes the first-name line before the last-name line.
TEST(PatientFields, FlagsUnreadableBirthDatesAndMissingNames) {
  struct Case {
    const char* values;  // last name, first name, birth date
    bool invalid_birth_date;
    bool incomplete_name;
    const char* notes;
  };
  const Case cases[] = {
      {"'T', 'A', '03/05/1980'", true, false, "<absent>"},
      {"'T', 'A', '0044-03-15 BC'", true, false, "<absent>"},
      {"'T', 'A', ''", false, false, "<absent>"},
      {"'T', 'A', NULL", false, false, "<absent>"},
      {"'T', NULL, NULL", false, true, "Prénom manquant dans l'ancien logiciel."},
      {"'', 'A', NULL", false, true, "Nom manquant dans l'ancien logiciel."},
      {"NULL, 'null', '1980-01-01'", false, true,
       "Prénom manquant dans l'ancien logiciel.\nNom manquant dans l'ancien logiciel."},
  };
  for (const Case& c : cases) {
    const std::string dump = std::string("INSERT INTO e2_pat (pat_lastname, pat_firstname, "
                                         "pat_birthdate) VALUES (") + c.values + ");";
    auto read = parse_patient_dump(dump);
    ASSERT_TRUE(read) << c.values;
    const LegacyPatient& p = read->patients[0];
    EXPECT_EQ(p.invalid_birth_date, c.invalid_birth_date) << c.values;
    EXPECT_EQ(p.incomplete_name, c.incomplete_name) << c.values;
    EXPECT_EQ(shown(p.notes), c.notes) << c.values;
  }
}

// A birth date in a timestamptz column is an instant: dumped under UTC, a
// birth at midnight in Paris reads as the evening before, and the day is the
// one of that instant in the zone the program runs in.
TEST(PatientFields, TakesTheLocalDayOfABirthDateWithAnOffset) {
  // Under Europe/Paris in May 1980, two hours ahead of UTC, 23:00 UTC is 01:00 and 22:00 UTC is
  // 00:00 on 3 May. In January 1961, one hour ahead, 23:00 UTC is midnight on the 15th. Under
  // America/Montreal, behind UTC, 02:00 UTC falls on the evening of 2 May. A value at midnight in
  // its own offset skips the conversion, so it stays on the day written even under UTC.
  const struct {
    const char* zone;
    const char* value;
    const char* expected;
  } cases[] = {
      {"Europe/Paris", "'1980-05-02 23:00:00+00'", "1980-05-03"},
      {"Europe/Paris", "'1980-05-02 22:00:00+00'", "1980-05-03"},  // summer time
      {"Europe/Paris", "'1961-01-14 23:00:00+00'", "1961-01-15"},
      {"Europe/Paris", "'1980-05-03 00:00:00+02'", "1980-05-03"},
      {"Europe/Paris", "'1980-05-02T23:00:00.5+00:00'", "1980-05-03"},
      {"UTC", "'1980-05-02 23:00:00+00'", "1980-05-02"},
      // Midnight in the dump's own zone is the day that was entered.
      {"UTC", "'1980-05-03 00:00:00+02'", "1980-05-03"},
      {"Asia/Tokyo", "'1975-01-01 00:00:00+01'", "1975-01-01"},
      {"America/Montreal", "'1980-05-03 02:00:00+00'", "1980-05-02"},
      // Without an offset the clock time is no instant: its day stands.
      {"Europe/Paris", "'1980-05-02 23:00:00'", "1980-05-02"},
      {"Europe/Paris", "'1980-05-02'", "1980-05-02"},
  };
  for (const auto& c : cases) {
    const testing::ZoneForTest zone(c.zone);
    auto read = parse_patient_dump(row_with("pat_birthdate", c.value));
    ASSERT_TRUE(read) << c.value;
    EXPECT_EQ(read->patients[0].birth_date, c.expected) << c.zone << " " << c.value;
    // Every value here is readable, so none may set invalid_birth_date, whatever day it lands on.
    EXPECT_FALSE(read->patients[0].invalid_birth_date) << c.value;
  }
}

}  // namespace
}  // namespace velmora
