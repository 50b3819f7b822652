#include "medications/medication_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/catalogue_test_fixture.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call_ok;

class ListMedicationsTest : public testing::CatalogueTest {
 protected:
  std::vector<std::string> names(const Json& page) {
    std::vector<std::string> out;
    for (const Json& item : page["items"]) out.push_back(item["name"].get<std::string>());
    return out;
  }
};

TEST_F(ListMedicationsTest, RanksExactCodeThenNamePrefixThenDciPrefix) {
  add_official("100200", "Zyrtec 10 mg", "Cétirizine");
  add_official("999999", "Abc 100200", "Abc");
  add_official("300001", "Antiparasitaire", "Mébendazole");
  add_official("300002", "Doliprane 1 g", "Paracétamol");
  add_official("300003", "Paracétamol Biogaran", "Paracétamol");
  add_official("300004", "Efferalgan", "PARACÉTAMOL codéine");

  struct Case {
    const char* query;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"100200", {"Zyrtec 10 mg", "Abc 100200"}},
      {"para", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      {"  PARA\t", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan", "Antiparasitaire"}},
      // Without regard to case or accents, in the ranks as in the matches.
      {"paracetamol", {"Paracétamol Biogaran", "Doliprane 1 g", "Efferalgan"}},
      {"CÉTIRIZINE", {"Zyrtec 10 mg"}},
      {"codeine paracetamol", {"Efferalgan"}},
      {"", {"Abc 100200", "Antiparasitaire", "Doliprane 1 g", "Efferalgan",
            "Paracétamol Biogaran", "Zyrtec 10 mg"}},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", Json{{"query", c.query}}.dump());
    EXPECT_EQ(names(page), c.expected) << c.query;
    EXPECT_EQ(page["total"], c.expected.size()) << c.query;
  }
}

TEST_F(ListMedicationsTest, FiltersByCategoryAsReceivedAndTakesWildcardsLiterally) {
  add_official("1", "Vit_C 500", "Acide ascorbique", "E");
  add_official("2", "VitXC 500", "Acide ascorbique", "I");
  add_official("3", "Crème 100% pure", "Urée", "V");
  add_official("4", "Back\\slash", "", "");

  struct Case {
    const char* args;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {R"({"category":"e"})", {}},
      {R"({"category":" E"})", {}},
      {R"({"category":"E"})", {"Vit_C 500"}},
      {R"({"category":""})", {"Back\\slash", "Crème 100% pure", "Vit_C 500", "VitXC 500"}},
      {R"({"query":"t_c"})", {"Vit_C 500"}},
      {R"({"query":"vit_"})", {"Vit_C 500"}},
      {R"({"query":"0%"})", {"Crème 100% pure"}},
      {R"({"query":"%"})", {"Crème 100% pure"}},
      {R"({"query":"k\\s"})", {"Back\\slash"}},
      {R"({"query":"vit","category":"I"})", {"VitXC 500"}},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", c.args);
    EXPECT_EQ(names(page), c.expected) << c.args;
    EXPECT_EQ(page["total"], c.expected.size()) << c.args;
  }
}

TEST_F(ListMedicationsTest, BoundsThePageAndCountsEveryMatch) {
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
      "INSERT INTO medications (code, name, is_custom, created_at) "
      "SELECT printf('%06d', i), printf('Med %04d', i), 0, datetime('now') FROM n");
  struct Case {
    const char* args;
    size_t items;
    const char* first;
  };
  const Case cases[] = {
      {"{}", 50, "Med 0001"},
      {R"({"limit":0})", 1, "Med 0001"},
      {R"({"limit":-3})", 1, "Med 0001"},
      {R"({"limit":10000})", 500, "Med 0001"},
      {R"({"limit":null,"offset":null})", 50, "Med 0001"},
      {R"({"offset":-5})", 50, "Med 0001"},
      {R"({"offset":590})", 10, "Med 0591"},
      {R"({"offset":600})", 0, nullptr},
      {R"({"offset":5000})", 0, nullptr},
  };
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_medications", c.args);
    EXPECT_EQ(page["items"].size(), c.items) << c.args;
    EXPECT_EQ(page["total"], 600) << c.args;
    if (c.first) {
      EXPECT_EQ(page["items"][0]["name"], c.first) << c.args;
    }
  }
}

TEST_F(ListMedicationsTest, RowsOfTheSameNamePageByIdWithoutRepeats) {
  const int64_t first = add_official("1", "Aspégic 500", "Acétylsalicylate");
  const int64_t second = add_official("2", "Aspégic 500", "Acétylsalicylate");
  Json page1 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":0})");
  Json page2 = call_ok(*db_, "list_medications", R"({"limit":1,"offset":1})");
  EXPECT_EQ(page1["items"][0]["id"], first);
  EXPECT_EQ(page2["items"][0]["id"], second);
}

}  // namespace
}  // namespace velmora
