// The database half of a record's field table (lib/record_fields.h): reading a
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

#include "db/row_columns.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/record_fields.h"

namespace velmora {

// Reads every field of the table from the current row of `row`, by column
// name. A missing column, or a NULL or non-integer where the field needs a
// value, fails with the short English text that a database failure gives.
template <class Rec, size_t N>
Result<Rec> read_row_fields(const Statement& row, const Fields<Rec, N>& fields, Rec rec = {}) {
  RowColumns columns(row);
  for (const Field<Rec>& field : fields) {
    std::visit(
        [&](auto member) {
          using T = member_value_t<decltype(member)>;
          if constexpr (std::is_same_v<T, int64_t>) {
            rec.*member = columns.integer(field.column);
          } else if constexpr (std::is_same_v<T, std::optional<int64_t>>) {
            rec.*member = columns.optional_integer(field.column);
          } else if constexpr (std::is_same_v<T, std::string>) {
            rec.*member = columns.text(field.column);
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            rec.*member = columns.optional_text(field.column);
          } else if constexpr (std::is_same_v<T, double>) {
            rec.*member = columns.real(field.column);
          } else if constexpr (std::is_same_v<T, bool>) {
            rec.*member = columns.integer(field.column) != 0;
          } else {
            static_assert(std::is_same_v<T, std::optional<double>>);
            rec.*member = columns.optional_real(field.column);
          }
        },
        field.member);
  }
  return columns.done(std::move(rec));
}

// "a, b, c": the tables' columns in order, for a SELECT or an INSERT.
template <class Rec, size_t N>
std::string column_list(const Fields<Rec, N>& fields) {
  std::string list;
  for (const Field<Rec>& field : fields) {
    if (!list.empty()) list += ", ";
    list += field.column;
  }
  return list;
}

// ":a, :b, :c": the parameters of an INSERT's VALUES, in the same order.
template <class Rec, size_t N>
std::string parameter_list(const Fields<Rec, N>& fields) {
  std::string list;
  for (const Field<Rec>& field : fields) {
    if (!list.empty()) list += ", ";
    list += std::string(":") + field.column;
  }
  return list;
}

// "a = :a, b = :b": the assignments of an UPDATE's SET.
template <class Rec, size_t N>
std::string assignment_list(const Fields<Rec, N>& fields) {
  std::string list;
  for (const Field<Rec>& field : fields) {
    if (!list.empty()) list += ", ";
    list += std::string(field.column) + " = :" + field.column;
  }
  return list;
}

// Binds every field of `rec` to the parameter named after its column; an
// absent value binds NULL, a flag 0 or 1. A parameter the SQL text lacks is a
// fault of the program and aborts, as `Statement::parameter` does.
template <class Rec, size_t N>
void bind_fields(Statement& st, const Rec& rec, const Fields<Rec, N>& fields) {
  for (const Field<Rec>& field : fields) {
    const std::string name = std::string(":") + field.column;
    std::visit(
        [&](auto member) {
          using T = member_value_t<decltype(member)>;
          const T& value = rec.*member;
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
        },
        field.member);
  }
}

}  // namespace velmora
