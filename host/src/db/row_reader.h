// Reading a statement's rows into records: the current row by column name, for
// every record that is read from the database (patients, summaries, documents
// and their lines), and every row of a statement.
//
// The first fault (a missing column, a NULL or a non-integer where the record
// needs a value) is kept and reported once by `done`, as the short English text
// that a database failure gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/statement.h"
#include "lib/command_error.h"

namespace velmora {

class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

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

// Steps `stmt` to its end and reads every row with Rec::from_row, which gives
// a Result<Rec>, or a plain Rec for records whose rows cannot fail. The first
// failing step or row ends the read with its text.
template <class Rec>
Result<std::vector<Rec>> read_all(Statement& stmt) {
  std::vector<Rec> rows;
  for (;;) {
    auto more = stmt.step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return rows;
    Result<Rec> rec = Rec::from_row(stmt);
    if (!rec) return std::unexpected(rec.error());
    rows.push_back(std::move(*rec));
  }
}

}  // namespace velmora
