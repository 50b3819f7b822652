/*
 * Tests BodyParts by replaying sequences of requests through take. Each request is a part before
 * the last, the last part, or another request without a place, and the test compares the finished
 * body or the final refusal text. It also checks the size limit at its exact edge and which
 * headers parse_part_place accepts.
 */
#include "shell/body_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// One request of a sending: a part before the last, the last part, or
// another request; each for a command (`import_patients_sql` unless given).
struct Step {
  // add and finish steps carry a place, while other sends none, just as a request outside a
  // sending would.
  enum Kind { add, finish, other } kind;
  PartPlace place;
  std::string bytes;
  std::string command = "import_patients_sql";
};

TEST(BodyParts, JoinsThePartsInTheirPlaceAndRefusesAnyOther) {
  const std::string refused = "request refused: a part of the file came out of its place";
  const std::string other_command = "request refused: a part of the file came for another command";
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string expected;  // the finished body, or the refusal of the last step
  };
  // In 'a part after a refusal', the skipped part 2 drops the state, so the last part 3/4 then
  // finds nothing begun and is refused too. In the final case, likewise, a refused last part
  // leaves nothing for a correct retry to finish.
  const std::vector<Case> cases = {
      {"three parts", {{Step::add, {0, 3}, "ab"}, {Step::add, {1, 3}, "cd"}, {Step::finish, {2, 3}, "e"}}, "abcde"},
      {"an empty last part", {{Step::add, {0, 2}, "ab"}, {Step::finish, {1, 2}, ""}}, "ab"},
      {"a new sending after a broken-off one",
       {{Step::add, {0, 3}, "old"}, {Step::add, {1, 3}, "er"}, {Step::add, {0, 2}, "ne"}, {Step::finish, {1, 2}, "w"}},
       "new"},
      {"a new sending for another command after a broken-off one",
       {{Step::add, {0, 3}, "old", "preview_patients_sql"},
        {Step::add, {0, 2}, "ne"},
        {Step::finish, {1, 2}, "w"}},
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
       {{Step::add, {0, 2}, "ab"}, {Step::other, {}, "{}", "get_stats"}, {Step::finish, {1, 2}, "cd"}},
       refused},
      {"a shell command between the parts",
       {{Step::add, {0, 2}, "ab"}, {Step::other, {}, "{}", "shell:reveal"}, {Step::finish, {1, 2}, "cd"}},
       refused},
      {"a middle part for another command",
       {{Step::add, {0, 3}, "ab", "preview_patients_sql"}, {Step::add, {1, 3}, "cd"}},
       other_command},
      {"a last part for another command",
       {{Step::add, {0, 3}, "ab", "preview_patients_sql"},
        {Step::add, {1, 3}, "cd", "preview_patients_sql"},
        {Step::finish, {2, 3}, "e"}},
       other_command},
      {"the right last part after a refused one",
       {{Step::add, {0, 3}, "ab", "preview_patients_sql"},
        {Step::add, {1, 3}, "cd", "preview_patients_sql"},
        {Step::finish, {2, 3}, "e"},
        {Step::finish, {2, 3}, "e", "preview_patients_sql"}},
       refused},
  };
  for (const auto& c : cases) {
    BodyParts parts;
    std::string got;
    for (const auto& step : c.steps) {
      std::optional<PartPlace> place;
      if (step.kind != Step::other) place = step.place;
      auto body = parts.take(step.command, place, step.kind == Step::finish, step.bytes);
      // A kept part gives an empty optional, read here as an empty string, so only the last step
      // decides what got holds.
      got = !body ? body.error() : body->value_or("");
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// What is kept never passes the largest file the page sends; a file of
// exactly that size is joined.
TEST(BodyParts, KeepsNoMoreThanTheLargestFile) {
  const std::string too_large = "request refused: the file is larger than 100 MiB";
  // With the 100 MiB limit, half is 50 MiB. half + (half − 1) + 1 is exactly the limit, while half
  // + half + 1 passes it by one byte.
  const size_t half = kMaxPartedBodyBytes / 2;
  struct Case {
    const char* name;
    std::vector<size_t> sizes;  // of every part; the last one finishes
    bool joined;
  } cases[] = {
      {"exactly the largest", {half, half - 1, 1}, true},
      {"one byte more, in the last part", {half, half, 1}, false},
      {"one byte more, in a part before the last", {half, half + 1, 0}, false},
      {"a first part larger than a file may be", {kMaxPartedBodyBytes + 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyParts parts;
    const auto count = unsigned(c.sizes.size());
    std::expected<std::optional<std::string>, std::string> body;
    // The loop stops at the first refusal, so body ends up holding that refusal.
    for (unsigned n = 0; n < count && body; ++n) {
      body = parts.take("import_patients_sql", PartPlace{n, count}, n + 1 == count,
                        std::string(c.sizes[n], 'x'));
    }
    if (c.joined) {
      ASSERT_TRUE(body && *body);
      EXPECT_EQ((*body)->size(), kMaxPartedBodyBytes);
    } else {
      // After the refusal, drop has cleared the sending, so even a well-placed last part is
      // refused.
      ASSERT_FALSE(body);
      EXPECT_EQ(body.error(), too_large);
      // Nothing of the refused sending is left to join.
      EXPECT_FALSE(parts.take("import_patients_sql", PartPlace{count - 1, count}, true, ""));
    }
  }
}

// Only unsigned decimal digits around one slash are accepted, with a number below a count of at
// least 2. The ten-digit case fails on length before any value is read.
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
