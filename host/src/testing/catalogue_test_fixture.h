// A database whose medication catalogue holds only the rows a test puts
// there, for the tests of the medication commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "db/db_state.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::testing {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = open_test_database(dir_.path());
    exec("DELETE FROM medications");
  }

  // Rows written by plain SQL get their search keys as the program writes them.
  void exec(const std::string& sql) {
    auto done = exec_batch(db_->conn, sql.c_str());
    ASSERT_TRUE(done) << done.error().message;
    ASSERT_TRUE(fold_stored_texts(db_->conn));
  }

  // A row of the official list.
  int64_t add_official(const std::string& code, const std::string& name, const std::string& dci,
                       const std::string& category = "E") {
    auto st = Statement::prepare(db_->conn,
                                 "INSERT INTO medications (code, name, dci, category, price, "
                                 "ref_price, ap, is_custom, created_at, code_key, name_key, "
                                 "dci_key) VALUES (?1, ?2, ?3, ?4, 1.5, 1.2, 'O', 0, "
                                 "datetime('now'), search_key(?1), search_key(?2), "
                                 "search_key(?3))");
    EXPECT_TRUE(st);
    st->bind(1, code).bind(2, name).bind(3, dci).bind(4, category);
    EXPECT_TRUE(st->run());
    return sqlite3_last_insert_rowid(db_->conn);
  }

  int64_t count_rows() {
    auto st = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM medications");
    EXPECT_TRUE(st && *st->step());
    return st->int64(0);
  }

  TempDir dir_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
