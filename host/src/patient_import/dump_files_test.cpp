// The files that the import dialog sends, as their bytes: the encodings,
// table names and date columns that pg_dump 15 wrote from small legacy
// databases, through both import commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lib/dispatcher.h"
#include "testing/import_test_fixture.h"
#include "testing/zone_for_test.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call;

std::string read_fixture(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "testdata" / name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class DumpFiles : public testing::ImportTest {
 protected:
  // The command's answer to `bytes` sent as the request's body, as the page sends a file.
  Json sent_as_file(const char* command, const std::string& bytes) {
    CommandContext ctx{db_.get(), nullptr};
    const std::optional<Answer> answer = dispatch_command(ctx, command, "{}", bytes);
    EXPECT_TRUE(answer && *answer) << command << ": " << (answer && !*answer ? answer->error() : "");
    return answer && *answer ? Json::parse(**answer) : Json();
  }
};

const char* const kReadAsWindows1252 =
    "Le dump n'indique pas d'encodage : il a été lu en Windows-1252.";

TEST_F(DumpFiles, ImportsEachFileAsTheTextItStandsFor) {
  const struct {
    const char* file;
    const char* columns;
    std::string expected;
    Json notes;
  } cases[] = {
      {"e2_pat_win1252.sql", "clinical_record, first_name, last_name, address",
       "W-1|Hélène|Lefèvre|Rue du Château – bât. B\nW-2|François|Œuvray|Coût : 5 €\n"
       "W-3|Zoé|Naïm|Place de l'Église\n",
       Json::array()},
      {"e2_pat_latin9.sql", "clinical_record, first_name, last_name, address",
       "N-1|Hélène|Lefèvre|Prix : 5 €\nN-2|François|Œuvray|<null>\n", Json::array()},
      {"e2_pat_sql_ascii.sql", "clinical_record, first_name, last_name",
       "W-1|Hélène|Lefèvre\nW-2|François|Œuvray\nW-3|Zoé|Naïm\n", Json::array({kReadAsWindows1252})},
      {"e2_pat_upper_quoted.sql", "legacy_id, clinical_record, first_name, last_name, birth_date",
       "1|U-1|Jeanne|Martin|1950-01-02\n2|U-2|Luc|Bernard|1961-07-14\n", Json::array()},
      // Dumped under UTC from a timestamptz column filled at midnight in Paris.
      {"e2_pat_timestamptz_utc.sql", "clinical_record, birth_date, created_at",
       "T-1|1980-05-03|2015-03-12T10:22:33+01:00\nT-2|1961-01-15|2016-07-01T23:30:00+01:00\n"
       "T-3|<null>|2025-03-03T09:05:07+01:00\n",
       Json::array()},
  };
  const testing::ZoneForTest zone("Europe/Paris");
  for (const auto& c : cases) {
    ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM patients"));
    const std::string bytes = read_fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    const Json preview = sent_as_file("preview_patients_sql", bytes);
    EXPECT_EQ(preview["notes"], c.notes) << c.file;
    const Json result = sent_as_file("import_patients_sql", bytes);
    EXPECT_EQ(result["notes"], c.notes) << c.file;
    EXPECT_EQ(result["inserted"], preview["newCount"]) << c.file;
    EXPECT_EQ(patients_with(c.columns), c.expected) << c.file;
  }
}

// Sent as the `sql` text, a file in a one-byte encoding was decoded already:
// converting it once more would change every accented letter.
TEST_F(DumpFiles, RefusesAsTextAFileThatDeclaresAnotherEncoding) {
  const Answer answer = call(*db_, "preview_patients_sql",
                             args_of("SET client_encoding = 'WIN1252';\n"
                                     "INSERT INTO e2_pat (pat_lastname, pat_firstname) VALUES "
                                     "('Lefèvre', 'Hélène');\n"));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(),
            "Le dump annonce l'encodage WIN1252 mais son texte est déjà en UTF-8. Refaites-le avec "
            "pg_dump --column-inserts, sans option -E, et importez le fichier tel quel.");
  EXPECT_EQ(count_patients(), 0);
}

}  // namespace
}  // namespace velmora
