// Two copies of the program on one database file: a save that draws a number
// while the other copy is writing waits for it and draws the next number,
// rather than failing with the database's text or reusing the number.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;

class SharedFileTest : public testing::DocumentTest {};

TEST_F(SharedFileTest, ASaveWaitsForTheOtherCopysNumber) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  const std::string id = std::to_string(patient);
  struct Case {
    const char* command;
    std::string args;
    const char* other_insert;  // what the other copy writes meanwhile
    const char* expected;
  };
  const Case cases[] = {
      {"save_prescription",
       R"({"input": {"patientId": )" + id + R"(, "date": "2026-03-14", "status": "draft",
                     "items": []}})",
       "INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) "
       "VALUES ('ORD-2026-0001', ?1, '2026-03-14', 'c', 'u')",
       "\"number\":\"ORD-2026-0002\""},
      {"save_certificate",
       R"({"input": {"patientId": )" + id + R"(, "kind": "presence", "date": "2026-03-14"}})",
       "INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
       "VALUES ('CERT-2026-0001', ?1, 'presence', '2026-03-14', 'c', 'u')",
       "\"number\":\"CERT-2026-0002\""},
  };
  auto other = testing::open_test_database(dir_.path());
  for (const Case& c : cases) {
    std::promise<void> writing;
    std::thread other_copy([&] {
      DbLock lock = lock_db(*other);
      auto transaction = Transaction::begin(lock.conn(), "BEGIN IMMEDIATE");
      ASSERT_TRUE(transaction);
      auto insert = Statement::prepare(lock.conn(), c.other_insert);
      ASSERT_TRUE(insert);
      insert->bind(1, patient);
      ASSERT_TRUE(insert->run());
      writing.set_value();
      // Long enough for the save below to be waiting on the file.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_TRUE(transaction->commit());
    });
    writing.get_future().wait();
    Answer answer = call(*db_, c.command, c.args);
    other_copy.join();
    ASSERT_TRUE(answer) << c.command << ": " << answer.error();
    EXPECT_NE(answer->find(c.expected), std::string::npos) << *answer;
  }
}

}  // namespace
}  // namespace velmora
