/*
 * Runs the preview through the command layer. It checks the counts for a fixture dump against two
 * stored patients and proves the preview adds no patient and makes no backup. It also checks how a
 * repeated legacy id and a clinical record shared by two rows are split between new and updated.
 */
#include <gtest/gtest.h>

#include <string>

#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call_ok;
using testing::dump_of;
using testing::three_new_two_known;

class PreviewPatientsSql : public testing::ImportTest {};

TEST_F(PreviewPatientsSql, CountsWithoutWriting) {
  store("Nour", "Gharbi", std::nullopt, std::nullopt, "Ancien dossier : F7");
  store("Sami", "Ben Salah", "2", std::nullopt, std::nullopt);
  const int64_t before = count_patients();

  // The fixture dump holds three patients not yet stored and two that match the two stored above.
  const Json preview = call_ok(*db_, "preview_patients_sql", args_of(three_new_two_known()));
  EXPECT_EQ(to_compact_text(preview),
            R"({"total":5,"newCount":3,"updateCount":2,"duplicateNames":1,)"
            R"("incompleteNames":1,"invalidDates":1,"reusedLegacyIds":0,"notes":[]})");
  // The patient count is unchanged, so the preview wrote nothing.
  EXPECT_EQ(count_patients(), before);
  EXPECT_EQ(backup_files(), 0);
}

// As the test name states, the repeated legacy id is counted as an update and the record shared by
// two rows as new.
TEST_F(PreviewPatientsSql, CountsARepeatedLegacyIdAsAnUpdateAndASharedRecordAsNew) {
  const Json preview = call_ok(
      *db_, "preview_patients_sql",
      args_of(dump_of("(8, NULL, 'A', 'B', NULL, NULL, NULL, NULL),\n"
                      "(8, NULL, 'A', 'B', NULL, NULL, NULL, NULL),\n"
                      "(9, 'R9', 'C', 'D', NULL, NULL, NULL, NULL),\n"
                      "(NULL, 'R9', 'E', 'F', NULL, NULL, NULL, NULL)")));
  EXPECT_EQ(preview["newCount"], 3);
  EXPECT_EQ(preview["updateCount"], 1);
}

}  // namespace
}  // namespace velmora
