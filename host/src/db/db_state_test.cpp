/*
 * Checks that a second lock_db from one thread dies with its message, while taking the lock again
 * after a release works and gives the same connection.
 */
#include "db/db_state.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace velmora {
namespace {

TEST(LockDb, TakingTheLockTwiceFromOneThreadAborts) {
  testing::TempDir tmp;
  auto db = testing::open_test_database(tmp.path());
  EXPECT_DEATH(
      {
        DbLock first = lock_db(*db);
        DbLock second = lock_db(*db);
      },
      "lock_db taken twice by the same thread");
  // Let go, then take again: fine.
  { DbLock once = lock_db(*db); }
  DbLock again = lock_db(*db);
  EXPECT_EQ(again.conn(), db->conn);
}

}  // namespace
}  // namespace velmora
