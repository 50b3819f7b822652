/*
 * Checks how PatientIndex reads old file numbers out of notes and how it places each row of a
 * legacy dump, either on a stored patient or on a new one. Each case builds a fresh index from
 * Stored entries through add_stored, in the order they are listed. It turns Row entries into
 * LegacyPatient rows and compares the placements of find_existing_patients, written by placed as
 * one word per row. The last test also compares the legacy ids the index released, written by
 * released.
 */
#include "patient_import/patient_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// The marker must start its line, though leading blanks are allowed, and must match case exactly
// with a space after the colon. A marker line with no number is skipped, CRLF endings are accepted
// and the number is trimmed, so the second case yields 17, not 18.
TEST(OldFileNumber, ReadsTheFirstMarkerLineWithANumber) {
  const struct {
    const char* notes;
    const char* number;  // "" when none
  } cases[] = {
      {"Ancien dossier : 0042", "0042"},
      {"Allergie\r\n  Ancien dossier :   17  \r\nAncien dossier : 18", "17"},
      {"Ancien dossier :\nAncien dossier : 9", "9"},
      {"Ancien dossier :12", ""},
      {"ancien dossier : 12", ""},
      {"Vu. Ancien dossier : 12", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const auto number = old_file_number(c.notes);
    // An absent number compares as an empty string, so the "" expectations cover both a missing
    // marker and a marker without a number.
    EXPECT_EQ(number ? std::string(*number) : std::string(), c.number) << c.notes;
  }
}

// Holds the arguments of add_stored for one stored patient. Its default names match Row's defaults
// and the birth date is empty on both sides, so in a case that gives no names only the keys
// decide.
struct Stored {
  int64_t id;
  std::optional<std::string> legacy_id;
  std::optional<std::string> clinical_record;
  std::optional<std::string> notes;
  const char* first_name = "Jean";
  const char* last_name = "Dupont";
  const char* birth_date = "";
};

// Adds patients in the listed order, and every test lists ids in ascending order.
PatientIndex index_of(const std::vector<Stored>& stored) {
  PatientIndex index;
  for (const Stored& s : stored) {
    index.add_stored(s.id, s.legacy_id, s.clinical_record, s.notes, s.first_name, s.last_name,
                     s.birth_date);
  }
  return index;
}

// The placements of a dump, one word each: "#id" for a stored patient, "+n"
// for the dump's new patient number n.
std::string placed(const std::vector<PatientPlacement>& placements) {
  std::string out;
  for (const PatientPlacement& p : placements) {
    if (!out.empty()) out += ' ';
    out += (p.is_new ? "+" : "#") + std::to_string(p.id);
  }
  return out;
}

// Its defaults equal Stored's defaults, so a row built from keys alone agrees by name with a
// stored patient built from keys alone.
struct Row {
  std::string_view legacy_id;
  std::string_view clinical_record;
  std::string_view first_name = "Jean";
  std::string_view last_name = "Dupont";
  std::string_view birth_date = {};
};

// Each LegacyPatient field copies a Row view that points at the same literal, so the patients stay
// valid after a temporary vector of Rows is destroyed.
std::vector<LegacyPatient> rows_of(const std::vector<Row>& rows) {
  std::vector<LegacyPatient> patients;
  for (const Row& r : rows) {
    LegacyPatient& p = patients.emplace_back();
    p.legacy_id = r.legacy_id;
    p.clinical_record = r.clinical_record;
    p.first_name = r.first_name;
    p.last_name = r.last_name;
    p.birth_date = r.birth_date;
  }
  return patients;
}

TEST(FindExistingPatients, MatchesOneRowByLegacyIdThenRecordThenOldFileNumber) {
  // Patient 3's keys are blank and its notes hold the file number on the second marker line.
  // Patient 4 repeats 2's record, 5 and 6 share C5 but only 5 has a legacy id, and 7's file number
  // sits beside a legacy id.
  const std::vector<Stored> stored = {
      {1, "L1", "C1", std::nullopt},
      {2, std::nullopt, "C2", std::nullopt},
      {3, "   ", "   ", "Allergie\nAncien dossier :\nAncien dossier : F3"},
      {4, std::nullopt, "C2", std::nullopt},  // a second C2: the first in id order comes first
      {5, "L5", "C5", "Ancien dossier : F5"},
      {6, std::nullopt, "C5", std::nullopt},
      {7, "L7", std::nullopt, "Ancien dossier : F7"},
  };
  const struct {
    const char* what;
    std::string_view legacy_id;
    std::string_view clinical_record;
    const char* expected;
  } cases[] = {
      {"legacy id first, even if the record is another patient's", "L1", "C2", "#1"},
      {"no legacy id: the clinical record", "", "C2", "#2"},
      {"no legacy id: the old file number", "", "F3", "#3"},
      {"neither", "", "C9", "+0"},
      {"no legacy id and no record", "", "", "+0"},
      {"an unknown legacy id and no record", "L9", "", "+0"},
      {"comparison is exact", "", "c2", "+0"},
      {"blank stored keys are not indexed", "", "   ", "+0"},
      {"an unknown legacy id matches a record without a legacy id", "L9", "C2", "#2"},
      {"an unknown legacy id skips a patient with another legacy id", "L9", "C5", "#6"},
      {"an unknown legacy id never takes the file of another legacy id", "L9", "F7", "+0"},
      {"a blank stored legacy id counts as none", "L9", "F3", "#3"},
      {"no legacy id: the first in id order, with a legacy id or not", "", "C5", "#5"},
      {"no legacy id: else the patient with a legacy id", "", "C1", "#1"},
      {"no legacy id: an old file number of a patient with a legacy id", "", "F5", "#5"},
  };
  for (const auto& c : cases) {
    // The index is rebuilt for every case, so no case sees patients that an earlier case's
    // placement took.
    PatientIndex index = index_of(stored);
    // Each case places exactly one row; its keys are views of literals, so they outlive the
    // temporary vector.
    const auto rows = rows_of({{c.legacy_id, c.clinical_record}});
    EXPECT_EQ(placed(index.find_existing_patients(rows)), c.expected) << c.what;
  }
}

// Family files: the members of one family share a clinical record, and only
// some have a legacy id. Each row must keep a patient of its own, at the first
// import and at every one after it.
TEST(FindExistingPatients, GivesEachRowOfAFamilyFileItsOwnPatient) {
  // Two families share the records F-1 and F-2, and only Jean and Anne have legacy ids. Lucas,
  // Paul and Julie can therefore be told from their kin only by their names.
  const std::vector<Stored> family = {
      {1, "101", "F-1", std::nullopt, "Jean", "Dupont"},
      {2, std::nullopt, "F-1", std::nullopt, "Lucas", "Dupont"},
      {3, std::nullopt, "F-2", std::nullopt, "Paul", "Martin"},
      {4, std::nullopt, "F-2", std::nullopt, "Julie", "Martin"},
      {5, "102", "F-3", std::nullopt, "Anne", "Petit"},
  };
  const Row jean{"101", "F-1", "Jean", "Dupont"}, lucas{"", "F-1", "Lucas", "Dupont"},
      paul{"", "F-2", "Paul", "Martin"}, julie{"", "F-2", "Julie", "Martin"},
      anne{"102", "F-3", "Anne", "Petit"};
  // In "names that agree come first", the second row, Amel Trabelsi, takes #1 even though the
  // first row comes before it, which leaves #2 to Nour Gharbi. The last case pools records and old
  // file numbers and takes each stored patient once, so four rows on A give #1 #2 #3 and then one
  // new patient.
  const struct {
    const char* what;
    std::vector<Stored> stored;
    std::vector<Row> rows;
    const char* expected;
  } cases[] = {
      {"a family file into an empty database", {}, {jean, lucas, paul, julie, anne},
       "+0 +1 +2 +3 +4"},
      {"the same family file again", family, {jean, lucas, paul, julie, anne},
       "#1 #2 #3 #4 #5"},
      {"again, its rows in another order", family, {julie, lucas, anne, paul, jean},
       "#4 #2 #5 #3 #1"},
      {"a row without legacy id never joins an earlier row's new patient", {},
       {{"L8", "C8"}, {"", "C8"}}, "+0 +1"},
      {"a stored patient alone with the number is updated",
       {{1, std::nullopt, "D-5000", std::nullopt, "Lucas", "Dupont"}}, {{"", "D-5000"}}, "#1"},
      {"once the patients of a number are taken, a row is new",
       {{1, std::nullopt, "A", std::nullopt}}, {{"", "A"}, {"", "A"}}, "#1 +0"},
      {"a patient found later by its legacy id is not taken by number",
       {{1, "101", "F-1", std::nullopt}}, {lucas, jean}, "+0 #1"},
      {"an unknown legacy id takes a patient without one",
       {{1, std::nullopt, "C8", std::nullopt}}, {{"L9", "C8"}}, "#1"},
      {"names that agree come first, whatever the order of the rows",
       {{1, std::nullopt, "A", std::nullopt, "Amel", "Trabelsi"},
        {2, std::nullopt, "A", std::nullopt, "Sami", "Gharbi"}},
       {{"", "A", "Nour", "Gharbi"}, {"", "A", "Amel", "Trabelsi"}}, "#2 #1"},
      {"names agree in any case",
       {{1, std::nullopt, "A", std::nullopt, "Amel", "Trabelsi"},
        {2, std::nullopt, "A", std::nullopt, "Élodie", "Dupré"}},
       {{"", "A", "ÉLODIE", "DUPRÉ"}}, "#2"},
      {"a row with an unknown legacy id skips an agreeing patient with another one",
       {{1, "L1", "A", std::nullopt, "Amel", "Trabelsi"},
        {2, std::nullopt, "A", std::nullopt, "Amel", "Gharbi"}},
       {{"L9", "A", "Amel", "Trabelsi"}}, "#2"},
      // A row without legacy id that took a patient with one, beside a row
      // with the same names, must take it again, not the other's patient.
      {"names alike: the first import",
       {{1, "L1", "A", std::nullopt, "Amel", "Stored"}},
       {{"", "A", "Amel", "Gharbi", "1980-05-03"}, {"", "A", "Amel", "Gharbi"}}, "#1 +0"},
      {"names alike: the second import",
       {{1, "L1", "A", std::nullopt, "Amel", "Gharbi", "1980-05-03"},
        {2, std::nullopt, "A", std::nullopt, "Amel", "Gharbi"}},
       {{"", "A", "Amel", "Gharbi", "1980-05-03"}, {"", "A", "Amel", "Gharbi"}}, "#1 #2"},
      {"names and birth date agreeing come before names alone",
       {{1, std::nullopt, "A", std::nullopt, "Amel", "Gharbi", "1980-05-03"},
        {2, std::nullopt, "A", std::nullopt, "Amel", "Gharbi", "1990-01-02"}},
       {{"", "A", "Amel", "Gharbi", "1990-01-02"}, {"", "A", "Amel", "Gharbi", "1970-01-01"}},
       "#2 #1"},
      {"clinical records and old file numbers are one list, in id order",
       {{1, std::nullopt, std::nullopt, "Ancien dossier : A"},
        {2, std::nullopt, "A", std::nullopt}, {3, std::nullopt, "A", "Ancien dossier : A"}},
       {{"", "A"}, {"", "A"}, {"", "A"}, {"", "A"}}, "#1 #2 #3 +0"},
  };
  for (const auto& c : cases) {
    PatientIndex index = index_of(c.stored);
    // New patients are numbered from 0 in row order, as the empty-database case shows with +0 to
    // +4.
    EXPECT_EQ(placed(index.find_existing_patients(rows_of(c.rows))), c.expected) << c.what;
  }
}

// Writes each released entry as #id:legacy_id, in the order that released() returns them.
std::string released(const PatientIndex& index) {
  std::string out;
  for (const ReleasedLegacyId& r : index.released()) {
    if (!out.empty()) out += ' ';
    out += "#" + std::to_string(r.id) + ":" + std::string(r.legacy_id);
  }
  return out;
}

// A key that the legacy program gave to another person never makes that
// person's row update the stored patient: the rows of a reused id, of a
// reinstalled program that numbered everyone anew, of a renamed patient and of
// homonyms, each with what it releases.
TEST(FindExistingPatients, UpdatesAStoredPatientOnlyWithTheSamePerson) {
  // O'Brien's legacy id 4 comes back on Hugo's row with different names, file number and birth
  // date, so that row must not update patient 4.
  const Stored obrien{4, "4", "D-004", std::nullopt, "Seán", "O'Brien", "1988-12-31"};
  const Row hugo{"4", "D-104", "Hugo", "Petit", "2010-02-02"};
  // A reinstalled program: each file number kept, each legacy id moved on by one.
  const std::vector<Stored> before_reinstall = {
      {1, "1", "D-001", std::nullopt, "Jeanne", "Martin", "1950-01-02"},
      {2, "2", "D-002", std::nullopt, "Luc", "Bernard", "1961-07-14"},
      {3, "3", std::nullopt, std::nullopt, "Anne", "Petit", "1970-05-05"},
  };
  // Legacy id 2 now belongs to Jeanne while stored 2 is Luc, so #2:2 is released and Jeanne finds
  // #1 through D-001. In the same way Luc releases #3:3 and finds #2. Anne has no file number and
  // her legacy id 1 names Jeanne, so she becomes a new patient and #1:1 is released.
  const std::vector<Row> after_reinstall = {
      {"2", "D-001", "Jeanne", "Martin", "1950-01-02"},
      {"3", "D-002", "Luc", "Bernard", "1961-07-14"},
      {"1", "", "Anne", "Petit", "1970-05-05"},
  };
  // The cases show that a changed last name or a changed birth date alone still counts as the same
  // person. Without birth dates, other names do not count as the same person but a shared first
  // name does. A file number that comes without a legacy id releases nothing.
  const struct {
    const char* what;
    std::vector<Stored> stored;
    std::vector<Row> rows;
    const char* expected;
    // This is empty when the placements freed no legacy id.
    const char* released;
  } cases[] = {
      {"an id given to another person: a new patient", {obrien}, {hugo}, "+0", "#4:4"},
      {"the same person again", {obrien}, {{"4", "D-004", "Seán", "O'Brien", "1988-12-31"}}, "#4",
       ""},
      {"an id given to another person who has a file here",
       {obrien, {9, std::nullopt, "D-104", std::nullopt, "Hugo", "Petit", "2010-02-02"}}, {hugo},
       "#9", "#4:4"},
      {"an id given to another person, whose number holds someone else",
       {obrien, {9, std::nullopt, "D-104", std::nullopt, "Marc", "Roux", "1999-09-09"}}, {hugo},
       "+0", "#4:4"},
      {"every id renumbered, the file numbers kept", before_reinstall, after_reinstall,
       "#1 #2 +0", "#2:2 #3:3 #1:1"},
      {"renamed after a marriage",
       {{3, "3", "D-003", std::nullopt, "Thi", "Nguyen", "1975-03-30"}},
       {{"3", "D-003", "Thi", "Tran", "1975-03-30"}}, "#3", ""},
      {"a homonym with another birth date: the date was corrected",
       {{5, "5", "D-005", std::nullopt, "Marie", "Dupont", "1950-01-01"}},
       {{"5", "D-005", "Marie", "Dupont", "1951-01-01"}}, "#5", ""},
      {"no birth date on either side, other names",
       {{5, "5", "D-005", std::nullopt, "Marie", "Dupont"}}, {{"5", "D-005", "Hugo", "Petit"}},
       "+0", "#5:5"},
      {"no birth date on either side, the same first name",
       {{5, "5", "D-005", std::nullopt, "Marie", "Dupont"}}, {{"5", "D-005", "Marie", "Petit"}},
       "#5", ""},
      {"a file number alone never takes another person",
       {{5, std::nullopt, "D-005", std::nullopt, "Marie", "Dupont", "1950-01-01"}},
       {{"", "D-005", "Hugo", "Petit", "2010-02-02"}}, "+0", ""},
  };
  for (const auto& c : cases) {
    PatientIndex index = index_of(c.stored);
    EXPECT_EQ(placed(index.find_existing_patients(rows_of(c.rows))), c.expected) << c.what;
    // It is read after find_existing_patients on the same index, because that call decides which
    // legacy ids are released.
    EXPECT_EQ(released(index), c.released) << c.what;
  }
}

}  // namespace
}  // namespace velmora
