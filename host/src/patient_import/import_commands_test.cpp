#include <gtest/gtest.h>

#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call;

// The rows of the command table, each reading the dump from the body's "sql".
class ImportCommands : public testing::ImportTest {};

TEST_F(ImportCommands, CommandsAnswerTheReadersMessage) {
  for (const char* command : {"preview_patients_sql", "import_patients_sql"}) {
    Answer answer = call(*db_, command, args_of("INSERT INTO public.e2_pat VALUES (1);"));
    ASSERT_FALSE(answer) << command;
    EXPECT_EQ(answer.error(),
              "Les INSERT du dump ne nomment pas leurs colonnes (pg_dump --inserts). Refaites le "
              "dump avec pg_dump --column-inserts.");
  }
  EXPECT_EQ(backup_files(), 0);
}

}  // namespace
}  // namespace velmora
