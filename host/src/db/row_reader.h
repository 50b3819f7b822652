// Reading the current row of a statement by column name, for every record that
// is read from the database (patients, summaries, documents and their lines).
//
// The first fault (a missing column, a NULL or a non-integer where the record
// needs a value) is kept and reported once by `done`, as the short English text
// that a database failure gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "db/statement.h"
#include "lib/command_error.h"

namespace velmora {

class RowColumns {
 public:
  explicit RowColumns(const Statement& row) : row_(row) {}

  int64_t integer(const char* name);
  std::optional<int64_t> optional_integer(const char* name);  // NULL gives absent
  std::string text(const char* name);
  std::optional<std::string> optional_text(const char* name);  // NULL gives absent
  double real(const char* name);  // an integer is read as a number too
  std::optional<double> optional_real(const char* name);  // NULL gives absent

  // `rec`, or the first fault.
  template <class Rec>
  Result<Rec> done(Rec&& rec) {
    if (!fault_.empty()) return fail(std::move(fault_));
    return std::move(rec);
  }

 private:
  int index(const char* name);
  void note(std::string text);

  const Statement& row_;
  std::string fault_;
};

}  // namespace velmora
