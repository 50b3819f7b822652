#include "certificates/certificate_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class CertificateQueriesTest : public testing::DocumentTest {
 protected:
  int64_t add_certificate(int64_t patient, const std::string& number, const std::string& kind,
                          const std::string& date, const std::string& reason = "") {
    const std::string reason_text = reason.empty() ? "NULL" : "'" + reason + "'";
    exec("INSERT INTO certificates (number, patient_id, kind, date, reason, created_at, "
         "updated_at, reason_key) VALUES ('" + number + "', " + std::to_string(patient) + ", '" +
         kind + "', '" + date + "', " + reason_text + ", 'c', 'u', search_key(" + reason_text +
         "))");
    return scalar("SELECT MAX(id) FROM certificates");
  }

  // The page's numbers; without a limit or an offset, the total must count
  // them all.
  std::vector<std::string> listed_numbers(const std::string& args) {
    Json page = call_ok(*db_, "list_certificates", args);
    std::vector<std::string> numbers;
    for (const Json& item : page["items"]) numbers.push_back(item["number"]);
    if (args.find("limit") == std::string::npos && args.find("offset") == std::string::npos) {
      EXPECT_EQ(page["total"], numbers.size()) << args;
    }
    return numbers;
  }
};

TEST_F(CertificateQueriesTest, ListsNewestFirstWithSearchAndKind) {
  const int64_t amira = add_patient("Amira", "Ben Salah", "22 333 444");
  const int64_t karim = add_patient("Karim", "Haddad");
  add_certificate(amira, "CERT-2026-0001", "repos", "2026-03-01", "Grippe 100%");
  add_certificate(karim, "CERT-2026-0002", "presence", "2026-03-05");
  add_certificate(amira, "CERT-2026-0003", "presence", "2026-03-05", "Contrôle");
  // A certificate whose patient is gone (written with the links unchecked) is
  // neither listed nor counted, whatever matches.
  exec("PRAGMA foreign_keys = OFF");
  add_certificate(karim + 100, "CERT-2026-0004", "repos", "2026-03-09", "Grippe");
  exec("PRAGMA foreign_keys = ON");

  using Numbers = std::vector<std::string>;
  struct Case {
    const char* args;
    Numbers numbers;
  };
  const Case cases[] = {
      {"{}", {"CERT-2026-0003", "CERT-2026-0002", "CERT-2026-0001"}},
      {R"({"query": "  "})", {"CERT-2026-0003", "CERT-2026-0002", "CERT-2026-0001"}},
      {R"({"kind": "presence"})", {"CERT-2026-0003", "CERT-2026-0002"}},
      {R"({"kind": "repos"})", {"CERT-2026-0001"}},
      {R"({"kind": "Repos"})", {}},
      {R"({"query": "grippe"})", {"CERT-2026-0001"}},        // the reason is searched
      {R"({"query": "100%"})", {"CERT-2026-0001"}},
      {R"({"query": "1%0"})", {}},                           // percent matches only itself
      {R"({"query": "karim haddad"})", {"CERT-2026-0002"}},
      {R"({"query": "333"})", {"CERT-2026-0003", "CERT-2026-0001"}},
      {R"({"query": "0002"})", {"CERT-2026-0002"}},
      {R"({"query": "0004"})", {}},
      {R"({"query": "CERT"})", {"CERT-2026-0003", "CERT-2026-0002", "CERT-2026-0001"}},
      // Without regard to case or accents, each word in any order.
      {R"({"query": "CONTRÔLE", "kind": "presence"})", {"CERT-2026-0003"}},
      {R"({"query": "controle", "kind": "presence"})", {"CERT-2026-0003"}},
      {R"({"query": "controle amira"})", {"CERT-2026-0003"}},
      {R"({"query": "0001 grippe"})", {"CERT-2026-0001"}},
      {R"({"query": "haddad grippe"})", {}},
      {R"({"query": "grippe", "kind": "presence"})", {}},
      {R"({"query": "amira", "kind": "repos"})", {"CERT-2026-0001"}},
      {R"({"limit": 0})", {"CERT-2026-0003"}},
      {R"({"limit": 1, "offset": 1})", {"CERT-2026-0002"}},
      {R"({"offset": -4})", {"CERT-2026-0003", "CERT-2026-0002", "CERT-2026-0001"}},
  };
  for (const Case& c : cases) EXPECT_EQ(listed_numbers(c.args), c.numbers) << c.args;

  Json page = call_ok(*db_, "list_certificates", R"({"query": "amira", "limit": 1})");
  EXPECT_EQ(page["total"], 2);
  EXPECT_EQ(page["items"][0]["patientName"], "Amira Ben Salah");
}

TEST_F(CertificateQueriesTest, PagesHoldAtMostAHundred) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
       "INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
       "SELECT 'CERT-2026-' || i, " + std::to_string(patient) +
       ", 'presence', '2026-03-01', 'c', 'u' FROM n");
  EXPECT_EQ(call_ok(*db_, "list_certificates", "{}")["items"].size(), 20u);
  Json big = call_ok(*db_, "list_certificates", R"({"limit": 500})");
  EXPECT_EQ(big["items"].size(), 100u);
  EXPECT_EQ(big["total"], 120);
}

TEST_F(CertificateQueriesTest, DuplicatesARestCertificateWithoutItsPeriod) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  Json source = call_ok(*db_, "save_certificate",
                        R"({"input": {"patientId": )" + std::to_string(patient) +
                            R"(, "kind": "repos", "date": "2026-03-01", "startDate": "2026-03-01",
                               "endDate": "2026-03-05", "reason": "Grippe", "notes": "Au lit",
                               "doctorSnapshot": "{\"a\":1}"}})");
  const std::string by_id = R"({"id": )" + source["certificate"]["id"].dump() + "}";
  testing::FixedClock later(2026, 4, 2, 9, 0, 0);
  Json copy = call_ok(*db_, "duplicate_certificate", by_id);
  const Json& c = copy["certificate"];
  EXPECT_NE(c["id"], source["certificate"]["id"]);
  EXPECT_EQ(c["number"], "CERT-2026-0002");
  EXPECT_EQ(c["kind"], "repos");
  EXPECT_EQ(c["date"], "2026-04-02");
  EXPECT_TRUE(c["startDate"].is_null());
  EXPECT_TRUE(c["endDate"].is_null());
  EXPECT_EQ(c["days"], 0);
  EXPECT_EQ(c["reason"], "Grippe");
  EXPECT_EQ(c["notes"], "Au lit");
  EXPECT_EQ(c["doctorSnapshot"], "{\"a\":1}");
  EXPECT_EQ(c["createdAt"], c["updatedAt"]);
  EXPECT_EQ(copy["patient"]["id"], patient);
  EXPECT_EQ(call_ok(*db_, "get_certificate", by_id), source);

  EXPECT_EQ(refusal("duplicate_certificate", R"({"id": 999})"), "Certificat introuvable.");
}

TEST_F(CertificateQueriesTest, GetAndDeleteAnswerAsTheyShould) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  const int64_t id = add_certificate(patient, "CERT-2026-0001", "presence", "2026-03-01");
  const std::string by_id = R"({"id": )" + std::to_string(id) + "}";
  EXPECT_EQ(call_ok(*db_, "get_certificate", by_id)["certificate"]["number"], "CERT-2026-0001");
  EXPECT_EQ(refusal("get_certificate", R"({"id": 999})"), "Certificat introuvable.");
  EXPECT_EQ(refusal("get_certificate", "{}"),
            "invalid argument `id` of command `get_certificate`: missing required key id");

  exec("PRAGMA foreign_keys = OFF; DELETE FROM patients; PRAGMA foreign_keys = ON;");
  EXPECT_EQ(refusal("get_certificate", by_id), "Patient introuvable.");

  EXPECT_EQ(call(*db_, "delete_certificate", by_id), Answer("null"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM certificates"), 0);
  EXPECT_EQ(call(*db_, "delete_certificate", by_id), Answer("null"));
}

}  // namespace
}  // namespace velmora
