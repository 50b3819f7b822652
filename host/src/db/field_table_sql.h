// The database half of a record's field table (lib/field_table.h): reading a
// row into the record by column name, the column and parameter lists of the
// statements that read and write it, and binding its fields by name.
//
// A written field's parameter is its column's name after a colon
// (":first_name"), so a statement built from the lists binds with
// `bind_fields` and nothing counts positions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "db/row_reader.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/field_table.h"

namespace velmora {

// Reads every field of the table from the current row of `row`, by column
// name. A missing column, or a NULL or non-integer where the field needs a
// value, fails with the short English text that a database failure gives.
template <class Rec, size_t N>
Result<Rec> read_row_fields(const Statement& row, const Fields<Rec, N>& fields, Rec rec = {}) {
  RowReader columns(row);
  for_each_field(rec, fields, [&](const Field<Rec>& field, auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, int64_t>) {
      value = columns.integer(field.column);
    } else if constexpr (std::is_same_v<T, std::optional<int64_t>>) {
      value = columns.optional_integer(field.column);
    } else if constexpr (std::is_same_v<T, std::string>) {
      value = columns.text(field.column);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      value = columns.optional_text(field.column);
    } else if constexpr (std::is_same_v<T, double>) {
      value = columns.real(field.column);
    } else if constexpr (std::is_same_v<T, bool>) {
      value = columns.integer(field.column) != 0;
    } else {
      static_assert(std::is_same_v<T, std::optional<double>>);
      value = columns.optional_real(field.column);
    }
  });
  return columns.done(std::move(rec));
}

// `piece(column)` for every entry of `columns` (a field table, or any list of
// entries that name a `column`), joined by ", ".
template <class Columns, class Piece>
std::string joined_columns(const Columns& columns, Piece piece) {
  std::string list;
  for (const auto& entry : columns) {
    if (!list.empty()) list += ", ";
    list += piece(std::string(entry.column));
  }
  return list;
}

// "a, b, c": the table's columns in order, for a SELECT or an INSERT.
template <class Rec, size_t N>
std::string column_list(const Fields<Rec, N>& fields) {
  return joined_columns(fields, [](const std::string& c) { return c; });
}

// ":a, :b, :c": the parameters of an INSERT's VALUES, in the same order.
template <class Rec, size_t N>
std::string parameter_list(const Fields<Rec, N>& fields) {
  return joined_columns(fields, [](const std::string& c) { return ":" + c; });
}

// "a = :a, b = :b": the assignments of an UPDATE's SET.
template <class Rec, size_t N>
std::string assignment_list(const Fields<Rec, N>& fields) {
  return joined_columns(fields, [](const std::string& c) { return c + " = :" + c; });
}

// Binds every field of `rec` to the parameter named after its column; an
// absent value binds NULL, a flag 0 or 1. A parameter the SQL text lacks is a
// fault of the program and aborts, as `Statement::parameter` does.
template <class Rec, size_t N>
void bind_fields(Statement& st, const Rec& rec, const Fields<Rec, N>& fields) {
  for_each_field(rec, fields, [&](const Field<Rec>& field, const auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    const std::string name = std::string(":") + field.column;
    if constexpr (std::is_same_v<T, bool>) {
      st.bind(name.c_str(), static_cast<int64_t>(value ? 1 : 0));
    } else if constexpr (std::is_same_v<T, std::optional<int64_t>> ||
                         std::is_same_v<T, std::optional<double>>) {
      if (value) {
        st.bind(name.c_str(), *value);
      } else {
        st.bind_null(st.parameter(name.c_str()));
      }
    } else {
      st.bind(name.c_str(), value);
    }
  });
}

}  // namespace velmora
