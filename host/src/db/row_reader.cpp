/*
 * Reads named columns of a Statement's current row into typed values and keeps only the first
 * fault, which `done` reports. Each reader finds the column through `index`. A missing column, a
 * NULL where a value is needed, or a non-integer gives a zero, empty or absent value plus a note.
 */
#include "db/row_reader.h"

#include <sqlite3.h>

namespace velmora {

int RowReader::index(const char* name) {
  const int i = row_.column(name);
  if (i < 0) note(std::string("no column named ") + name);
  return i;
}

// Keeps only the earliest text; later faults in the same row are dropped.
void RowReader::note(std::string text) {
  if (fault_.empty()) fault_ = std::move(text);
}

std::optional<int64_t> RowReader::optional_integer(const char* name) {
  const int i = index(name);
  if (i < 0 || row_.is_null(i)) return std::nullopt;
  if (sqlite3_column_type(row_.raw(), i) != SQLITE_INTEGER) {
    note(std::string("column ") + name + " does not hold an integer");
    return std::nullopt;
  }
  return row_.int64(i);
}

// NULL needs no separate check here: its column type is SQLITE_NULL, so it fails the integer test
// and is reported as not holding an integer.
int64_t RowReader::integer(const char* name) {
  const int i = index(name);
  if (i < 0) return 0;
  if (sqlite3_column_type(row_.raw(), i) != SQLITE_INTEGER) {
    note(std::string("column ") + name + " does not hold an integer");
    return 0;
  }
  return row_.int64(i);
}

double RowReader::real(const char* name) {
  const int i = index(name);
  if (i < 0) return 0;
  if (row_.is_null(i)) {
    note(std::string("column ") + name + " is NULL");
    return 0;
  }
  return row_.real(i);
}

std::optional<double> RowReader::optional_real(const char* name) {
  const int i = index(name);
  if (i < 0 || row_.is_null(i)) return std::nullopt;
  return row_.real(i);
}

std::string RowReader::text(const char* name) {
  const int i = index(name);
  if (i < 0) return std::string();
  if (row_.is_null(i)) {
    note(std::string("column ") + name + " is NULL");
    return std::string();
  }
  return row_.text(i);
}

std::optional<std::string> RowReader::optional_text(const char* name) {
  const int i = index(name);
  if (i < 0) return std::nullopt;
  return row_.optional_text(i);
}

}  // namespace velmora
