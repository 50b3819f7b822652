#include "shell/body_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// One request of a sending: a part before the last, the last part, or
// another request.
struct Step {
  enum Kind { add, finish, other } kind;
  PartPlace place;
  std::string bytes;
};

TEST(BodyParts, JoinsThePartsInTheirPlaceAndRefusesAnyOther) {
  const std::string refused = "request refused: a part of the file came out of its place";
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;  // the finished body, or the refusal of the last step
  };
  const std::vector<Case> cases = {
      {"three parts", {{Step::add, {0, 3}, "ab"}, {Step::add, {1, 3}, "cd"}, {Step::finish, {2, 3}, "e"}}, "abcde"},
      {"an empty last part", {{Step::add, {0, 2}, "ab"}, {Step::finish, {1, 2}, ""}}, "ab"},
      {"a new sending after a broken-off one",
       {{Step::add, {0, 3}, "old"}, {Step::add, {1, 3}, "er"}, {Step::add, {0, 2}, "ne"}, {Step::finish, {1, 2}, "w"}},
       "new"},
      {"a skipped part", {{Step::add, {0, 4}, "ab"}, {Step::add, {2, 4}, "cd"}}, refused},
      {"a part given twice", {{Step::add, {0, 4}, "ab"}, {Step::add, {1, 4}, "cd"}, {Step::add, {1, 4}, "cd"}}, refused},
      {"a part of another count", {{Step::add, {0, 4}, "ab"}, {Step::add, {1, 5}, "cd"}}, refused},
      {"the last part kept as a leading one", {{Step::add, {0, 2}, "ab"}, {Step::add, {1, 2}, "cd"}}, refused},
      {"a last part too early", {{Step::add, {0, 3}, "ab"}, {Step::finish, {1, 3}, "cd"}}, refused},
      {"a last part with nothing before it", {{Step::finish, {1, 2}, "ab"}}, refused},
      {"a part after a refusal",
       {{Step::add, {0, 4}, "ab"}, {Step::add, {2, 4}, "x"}, {Step::finish, {3, 4}, "y"}},
       refused},
      {"another request between the parts",
       {{Step::add, {0, 2}, "ab"}, {Step::other}, {Step::finish, {1, 2}, "cd"}},
       refused},
  };
  for (const auto& c : cases) {
    BodyParts parts;
    std::string got;
    for (const auto& step : c.steps) {
      if (step.kind == Step::other) {
        parts.drop();
      } else if (step.kind == Step::add) {
        auto added = parts.add(step.place, step.bytes);
        got = added ? "" : added.error();
      } else {
        auto whole = parts.finish(step.place, step.bytes);
        got = whole ? *whole : whole.error();
      }
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(BodyParts, ReadsOnlyPlainPlaces) {
  EXPECT_EQ(parse_part_place("0/2"), (PartPlace{0, 2}));
  EXPECT_EQ(parse_part_place("24/25"), (PartPlace{24, 25}));
  for (const char* bad : {"", "0", "/2", "0/", "0/1", "2/2", "3/2", "-1/2", "+1/2", " 1/2", "1/2 ",
                          "1.0/2", "0x1/2", "1/2/3", "1234567890/1234567891"}) {
    EXPECT_EQ(parse_part_place(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace velmora
