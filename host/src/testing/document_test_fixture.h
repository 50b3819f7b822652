// A fresh database with a fixed clock for the prescription and certificate
// tests. Patients are written with plain SQL so that these tests depend on
// nothing but the schema.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
        "INSERT INTO patients (first_name, last_name, phone, sex, created_at, updated_at, "
        "first_name_key, last_name_key, phone_key) VALUES (?1, ?2, ?3, 'F', "
        "'2026-01-01T09:00:00+01:00', '2026-01-01T09:00:00+01:00', search_key(?1), "
        "search_key(?2), search_key(?3))");
    EXPECT_TRUE(insert);
    insert->bind(1, first).bind(2, last).bind(3, phone);
    EXPECT_TRUE(insert->run());
    return sqlite3_last_insert_rowid(lock.conn());
  }

  // A prescription written straight into the table, with `lines` lines.
  int64_t add_prescription(int64_t patient, const std::string& number, const std::string& date,
                           const std::string& status = "final", int lines = 0) {
    exec("INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at) "
         "VALUES ('" + number + "', " + std::to_string(patient) + ", '" + date + "', '" + status +
         "', 'c', 'u')");
    const int64_t id = scalar("SELECT MAX(id) FROM prescriptions");
    for (int i = 0; i < lines; ++i) {
      exec("INSERT INTO prescription_items (prescription_id, medication_name, sort_order) VALUES (" +
           std::to_string(id) + ", 'M" + std::to_string(i) + "', " + std::to_string(i) + ")");
    }
    return id;
  }

  // A certificate written straight into the table, its reason's key beside it.
  int64_t add_certificate(int64_t patient, const std::string& number, const std::string& kind,
                          const std::string& date, const std::string& reason = "") {
    const std::string reason_text = reason.empty() ? "NULL" : "'" + reason + "'";
    exec("INSERT INTO certificates (number, patient_id, kind, date, reason, created_at, "
         "updated_at, reason_key) VALUES ('" + number + "', " + std::to_string(patient) + ", '" +
         kind + "', '" + date + "', " + reason_text + ", 'c', 'u', search_key(" + reason_text +
         "))");
    return scalar("SELECT MAX(id) FROM certificates");
  }

  // The numbers on the page that the list command answers; without a limit
  // or an offset, the total must count them all.
  std::vector<std::string> listed_document_numbers(const char* command, const std::string& args) {
    Json page = call_ok(*db_, command, args);
    std::vector<std::string> numbers;
    for (const Json& item : page["items"]) numbers.push_back(item["number"]);
    if (args.find("limit") == std::string::npos && args.find("offset") == std::string::npos) {
      EXPECT_EQ(page["total"], numbers.size()) << args;
    }
    return numbers;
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

  // Calls `command` while another copy of the program, on the same file, is
  // inside a write transaction in which it ran `other_insert` (its ?1 bound to
  // `patient`); that copy commits a while after the call has begun to wait.
  Answer call_while_another_copy_writes(const std::string& command, const std::string& args,
                                        const char* other_insert, int64_t patient) {
    auto other = open_test_database(dir_.path());
    std::promise<void> writing;
    std::thread other_copy([&] {
      DbLock lock = lock_db(*other);
      auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
      ASSERT_TRUE(transaction);
      auto insert = Statement::prepare(lock.conn(), other_insert);
      ASSERT_TRUE(insert);
      insert->bind(1, patient);
      ASSERT_TRUE(insert->run());
      writing.set_value();
      // Long enough for the call below to be waiting on the file.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(transaction->commit());
    });
    writing.get_future().wait();
    Answer answer = call(*db_, command, args);
    other_copy.join();
    return answer;
  }

  TempDir dir_;
  FixedClock clock_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
