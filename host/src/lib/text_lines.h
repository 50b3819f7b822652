// Walking a text that people typed or pasted (notes, stored texts) line by
// line, whichever of "\n" and "\r\n" ends its lines.
//
// A line ends at a line feed, and a carriage return just before it belongs to
// the break. The text after the last line feed is the last line: empty when
// the text ends with one, and the only line of an empty text. A carriage
// return that no line feed follows is kept as part of its line.
#pragma once

#include <string_view>

namespace velmora {

class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // Sets `line` to the next line; false once the last one was given.
  bool next(std::string_view& line);

 private:
  std::string_view text_;
  size_t from_ = 0;
  bool done_ = false;
};

}  // namespace velmora
