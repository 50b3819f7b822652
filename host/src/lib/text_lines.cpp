/*
 * Hands out the lines of a text one at a time: from_ remembers where the next line starts, and
 * done_ is set once the text after the last line feed has been given.
 */
#include "lib/text_lines.h"

namespace velmora {

bool TextLines::next(std::string_view& line) {
  if (done_) return false;
  const size_t end = text_.find('\n', from_);
  if (end == std::string_view::npos) {
    line = text_.substr(from_);
    done_ = true;
    return true;
  }
  line = text_.substr(from_, end - from_);
  if (line.ends_with('\r')) line.remove_suffix(1);
  from_ = end + 1;
  return true;
}

}  // namespace velmora
