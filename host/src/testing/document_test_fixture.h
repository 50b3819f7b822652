// A fresh database with a fixed clock for the prescription and certificate
// tests. Patients are written with plain SQL so that these tests depend on
// nothing but the schema.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "db/db_state.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::testing {

class DocumentTest : public ::testing::Test {
 protected:
  // 14 March 2026, 10:30 local time, one hour east of UTC.
  DocumentTest() : clock_(2026, 3, 14, 10, 30, 0), db_(open_test_database(dir_.path())) {}

  int64_t add_patient(const std::string& first, const std::string& last,
                      std::optional<std::string> phone = std::nullopt) {
    DbLock lock = lock_db(*db_);
    auto insert = Statement::prepare(
        lock.conn(),
        "INSERT INTO patients (first_name, last_name, phone, sex, created_at, updated_at) "
        "VALUES (?1, ?2, ?3, 'F', '2026-01-01T09:00:00+01:00', '2026-01-01T09:00:00+01:00')");
    EXPECT_TRUE(insert);
    insert->bind(1, first).bind(2, last).bind(3, phone);
    EXPECT_TRUE(insert->run());
    return sqlite3_last_insert_rowid(lock.conn());
  }

  void exec(const std::string& sql) {
    DbLock lock = lock_db(*db_);
    auto done = exec_batch(lock.conn(), sql.c_str());
    ASSERT_TRUE(done) << sql << ": " << done.error().message;
  }

  int64_t scalar(const std::string& sql) {
    DbLock lock = lock_db(*db_);
    auto stmt = Statement::prepare(lock.conn(), sql);
    EXPECT_TRUE(stmt) << sql;
    if (!stmt) return -1;
    auto row = stmt->step();
    EXPECT_TRUE(row && *row) << sql;
    return stmt->int64(0);
  }

  // The command's rejection text ("" when it resolved).
  std::string refusal(const std::string& command, const std::string& args) {
    Answer answer = call(*db_, command, args);
    return answer ? std::string() : answer.error();
  }

  TempDir dir_;
  FixedClock clock_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
