#include "patient_import/patient_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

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
    EXPECT_EQ(number ? std::string(*number) : std::string(), c.number) << c.notes;
  }
}

struct Stored {
  int64_t id;
  std::optional<std::string> legacy_id;
  std::optional<std::string> clinical_record;
  std::optional<std::string> notes;
};

struct MatchCase {
  const char* what;
  std::string_view legacy_id;
  std::string_view clinical_record;
  std::optional<int64_t> expected;
};

TEST(FindExistingPatient, MatchesByLegacyIdThenRecordThenOldFileNumber) {
  const std::vector<Stored> stored = {
      {1, "L1", "C1", std::nullopt},
      {2, std::nullopt, "C2", std::nullopt},
      {3, "   ", "   ", "Allergie\nAncien dossier :\nAncien dossier : F3"},
      {4, std::nullopt, "C2", std::nullopt},  // a second C2: the first read keeps it
      {5, "L5", "C5", "Ancien dossier : F5"},
      {6, std::nullopt, "C5", std::nullopt},
      {7, "L7", std::nullopt, "Ancien dossier : F7"},
  };
  PatientIndex index;
  for (const Stored& s : stored) index.add_stored(s.id, s.legacy_id, s.clinical_record, s.notes);

  const MatchCase cases[] = {
      {"legacy id first, even if the record is another patient's", "L1", "C2", 1},
      {"no legacy id: the clinical record", "", "C2", 2},
      {"no legacy id: the old file number", "", "F3", 3},
      {"neither", "", "C9", std::nullopt},
      {"no legacy id and no record", "", "", std::nullopt},
      {"an unknown legacy id and no record", "L9", "", std::nullopt},
      {"comparison is exact", "", "c2", std::nullopt},
      {"blank stored keys are not indexed", "", "   ", std::nullopt},
      {"an unknown legacy id matches a record without a legacy id", "L9", "C2", 2},
      {"an unknown legacy id skips a patient with another legacy id", "L9", "C5", 6},
      {"an unknown legacy id never takes the file of another legacy id", "L9", "F7",
       std::nullopt},
      {"a blank stored legacy id counts as none", "L9", "F3", 3},
      {"no legacy id: a patient without one before one with it", "", "C5", 6},
      {"no legacy id: else the patient with a legacy id", "", "C1", 1},
      {"no legacy id: an old file number of a patient with a legacy id", "", "F5", 5},
  };
  for (const MatchCase& c : cases) {
    LegacyPatient legacy;
    legacy.legacy_id = c.legacy_id;
    legacy.clinical_record = c.clinical_record;
    EXPECT_EQ(index.find_existing_patient(legacy), c.expected) << c.what;
  }
}

TEST(FindExistingPatient, MatchesRowsPlacedEarlierInTheSameDump) {
  PatientIndex index;
  index.add_stored(1, std::nullopt, "C1", "Suivi");
  LegacyPatient first;
  first.legacy_id = "L8";
  first.clinical_record = "C8";
  EXPECT_EQ(index.find_existing_patient(first), std::nullopt);
  index.remember(first, 10);

  LegacyPatient same_id;
  same_id.legacy_id = "L8";
  EXPECT_EQ(index.find_existing_patient(same_id), 10);
  LegacyPatient same_record;
  same_record.clinical_record = "C8";
  EXPECT_EQ(index.find_existing_patient(same_record), 10);
  LegacyPatient other_id_same_record;
  other_id_same_record.legacy_id = "L9";
  other_id_same_record.clinical_record = "C8";
  EXPECT_EQ(index.find_existing_patient(other_id_same_record), std::nullopt);

  // A stored patient that an earlier row gave a legacy id is found by it.
  LegacyPatient gives_id;
  gives_id.legacy_id = "L1";
  gives_id.clinical_record = "C1";
  ASSERT_EQ(index.find_existing_patient(gives_id), 1);
  index.remember(gives_id, 1);
  LegacyPatient by_new_id;
  by_new_id.legacy_id = "L1";
  EXPECT_EQ(index.find_existing_patient(by_new_id), 1);
  EXPECT_EQ(index.notes_of(1), "Suivi");
}

}  // namespace
}  // namespace velmora
