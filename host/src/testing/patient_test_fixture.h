// A fresh database for the patient commands' tests: patients written through
// create_patient, their documents with plain SQL.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "db/db_state.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::testing {

// Each test gets a database of its own in a temporary folder; patients go through the
// create_patient command, and their documents are inserted with plain SQL.
class PatientTest : public ::testing::Test {
 protected:
  // The answer of a command that refused with `text`.
  static Answer refusal(const char* text) { return std::unexpected(std::string(text)); }

  void SetUp() override { db_ = testing::open_test_database(dir_.path()); }

  void exec(const std::string& sql) {
    auto done = exec_batch(db_->conn, sql.c_str());
    ASSERT_TRUE(done) << done.error().message;
  }

  // The first column of the first row, for counts and ids.
  int64_t scalar(const std::string& sql) {
    auto st = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(st && *st->step()) << sql;
    return st->int64(0);
  }

  // Wraps the text as the value of "input": add(R"({"last_name":"X"})") sends
  // {"input":{"last_name":"X"}} and gives the new patient's id from the answer.
  int64_t add(const char* input_json) {
    Json p = call_ok(*db_, "create_patient", std::string(R"({"input":)") + input_json + "}");
    return p["id"].get<int64_t>();
  }

  // Numbers are ORD-<patient>-<i> and CERT-<patient>-<i>; for patient 7 with two prescriptions,
  // ORD-7-0 and ORD-7-1, so different patients never share a number.
  void add_documents(int64_t patient, int prescriptions, int certificates) {
    const std::string id = std::to_string(patient);
    for (int i = 0; i < prescriptions; ++i) {
      exec("INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
           "('ORD-" + id + "-" + std::to_string(i) + "', " + id + ", '2026-01-01', 't', 't')");
    }
    for (int i = 0; i < certificates; ++i) {
      exec("INSERT INTO certificates (number, patient_id, date, created_at, updated_at) VALUES "
           "('CERT-" + id + "-" + std::to_string(i) + "', " + id + ", '2026-01-01', 't', 't')");
    }
  }

  // Declared before db_, so the database is destroyed before the folder is removed.
  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
