/*
 * Drives list_certificates through the command table and checks order, search, kind filter, paging
 * and totals. It also checks that a certificate without a patient is never shown or counted.
 */
#include "certificates/certificate_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class ListCertificatesTest : public testing::DocumentTest {
 protected:
  std::vector<std::string> listed_numbers(const std::string& args) {
    return listed_document_numbers("list_certificates", args);
  }
};

TEST_F(ListCertificatesTest, ListsNewestFirstWithSearchAndKind) {
  const int64_t amira = add_patient("Amira", "Ben Salah", "22 333 444");
  const int64_t karim = add_patient("Karim", "Haddad");
  add_certificate(amira, "CERT-2026-0001", "repos", "2026-03-01", "Grippe 100%");
  add_certificate(karim, "CERT-2026-0002", "presence", "2026-03-05");
  add_certificate(amira, "CERT-2026-0003", "presence", "2026-03-05", "Contrôle");
  // A certificate whose patient is gone (written with the links unchecked) is
  // neither listed nor counted, whatever matches.
  exec("PRAGMA foreign_keys = OFF");
  // karim + 100 names no patient, so this row can only be written with foreign keys off.
  add_certificate(karim + 100, "CERT-2026-0004", "repos", "2026-03-09", "Grippe");
  exec("PRAGMA foreign_keys = ON");

  using Numbers = std::vector<std::string>;
  struct Case {
    const char* args;
    Numbers numbers;
  };
  // 0003 and 0002 are both dated 2026-03-05 and 0003 comes first. The kind must match exactly, so
  // "Repos" finds nothing, and a "%" in a query is taken literally. "333" finds Amira through her
  // phone number. A limit of 0 still answers one row, and a negative offset starts at the first.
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

  // The total counts every match, 2 for Amira, while the page holds only one item.
  Json page = call_ok(*db_, "list_certificates", R"({"query": "amira", "limit": 1})");
  EXPECT_EQ(page["total"], 2);
  EXPECT_EQ(page["items"][0]["patientName"], "Amira Ben Salah");
}

TEST_F(ListCertificatesTest, PagesHoldAtMostAHundred) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  // The recursive query inserts 120 certificates for one patient, numbered CERT-2026-1 to
  // CERT-2026-120.
  exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
       "INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
       "SELECT 'CERT-2026-' || i, " + std::to_string(patient) +
       ", 'presence', '2026-03-01', 'c', 'u' FROM n");
  // Without a limit a page holds 20 items; a limit of 500 is held to 100, while the total stays
  // 120.
  EXPECT_EQ(call_ok(*db_, "list_certificates", "{}")["items"].size(), 20u);
  Json big = call_ok(*db_, "list_certificates", R"({"limit": 500})");
  EXPECT_EQ(big["items"].size(), 100u);
  EXPECT_EQ(big["total"], 120);
}

}  // namespace
}  // namespace velmora
