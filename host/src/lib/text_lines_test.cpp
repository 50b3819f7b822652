/*
 * Collects every line TextLines yields and compares the lists for both line endings, for empty
 * lines, and for carriage returns that no line feed follows.
 */
#include "lib/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  TextLines walk(text);
  for (std::string_view line; walk.next(line);) lines.emplace_back(line);
  return lines;
}

TEST(TextLines, SplitsAtEitherLineEnd) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<std::string> lines;
  };
  // An empty text still yields one empty line, and a final line feed adds an empty last line, so n
  // line feeds always give n + 1 lines.
  const Case cases[] = {
      {"empty text", "", {""}},
      {"one line", "vu", {"vu"}},
      {"line feeds", "a\nb", {"a", "b"}},
      {"carriage returns before them", "a\r\nb\r\n", {"a", "b", ""}},
      {"final line feed", "a\n", {"a", ""}},
      {"empty lines kept", "\n\n", {"", "", ""}},
      {"lone carriage return", "a\rb", {"a\rb"}},
      {"carriage return at the end", "a\r", {"a\r"}},
      {"two before a line feed", "a\r\r\nb", {"a\r", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.name;
}

}  // namespace
}  // namespace velmora
