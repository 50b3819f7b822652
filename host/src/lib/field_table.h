// A record's fields, described once: each field's JSON key, its SQL column and
// the member that holds it. The record's JSON writer, its input reader, its row
// reader and the column lists of its statements are all built from that one
// table (db/field_table_sql.h holds the database half), so a field added to a record is
// one line of its table and nothing else has to be kept in step.
//
// A table lists the fields in the record's key order: writers emit them in that
// order and an input given as an array is read in it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "lib/json.h"
#include "lib/json_record_reader.h"

namespace velmora {

// Every kind of value a record's field may hold.
template <class Rec>
using FieldMember =
    std::variant<int64_t Rec::*, std::optional<int64_t> Rec::*, std::string Rec::*,
                 std::optional<std::string> Rec::*, double Rec::*, std::optional<double> Rec::*,
                 bool Rec::*>;

template <class Rec>
struct Field {
  const char* key;     // camelCase, as the page names it
  const char* column;  // snake_case, as the table names it
  FieldMember<Rec> member;
};

template <class Rec, size_t N>
using Fields = std::array<Field<Rec>, N>;

// The fields of a base record, as fields of a record derived from it.
template <class Derived, class Base, size_t N>
constexpr Fields<Derived, N> fields_of_base(const Fields<Base, N>& base) {
  static_assert(std::is_base_of_v<Base, Derived>);
  Fields<Derived, N> lifted{};
  for (size_t i = 0; i < N; ++i) {
    lifted[i].key = base[i].key;
    lifted[i].column = base[i].column;
    std::visit([&](auto member) { lifted[i].member = member; }, base[i].member);
  }
  return lifted;
}

// The tables one after the other, as one table.
template <class Rec, size_t... N>
constexpr auto joined_fields(const Fields<Rec, N>&... parts) {
  Fields<Rec, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
  return all;
}

// Calls `f(field, value)` for every field of the table, in order, with the
// member of `rec` the field designates (const when `rec` is).
template <class R, size_t N, class F>
void for_each_field(R& rec, const Fields<std::remove_const_t<R>, N>& fields, F&& f) {
  for (const auto& field : fields) {
    std::visit([&](auto member) { f(field, rec.*member); }, field.member);
  }
}

namespace field_table_detail {

inline Json value_json(int64_t v) { return Json(v); }
inline Json value_json(double v) { return Json(v); }
inline Json value_json(bool v) { return Json(v); }
inline Json value_json(const std::string& v) { return Json(v); }
template <class T>
Json value_json(const std::optional<T>& v) {
  return v ? value_json(*v) : Json(nullptr);
}

}  // namespace field_table_detail

// Every field of `rec` under its key, in the table's order; an absent optional
// value as null.
template <class Rec, size_t N>
void write_fields(Json& j, const Rec& rec, const Fields<Rec, N>& fields) {
  if (!j.is_object()) j = Json::object();
  for_each_field(rec, fields, [&](const Field<Rec>& field, const auto& value) {
    j[field.key] = field_table_detail::value_json(value);
  });
}

// How a reader takes a field that the input does not give.
enum class AbsentField {
  kRefusedUnlessOptional,  // a required text or number is refused; an optional one is absent
  kKeepsItsValue,          // every field may be left out and keeps the value it has
};

// Reads every field of the table into `rec` through `r`, the field at index i
// of the table at index `first + i` of an array input. Optional texts and
// numbers may be null; nothing else may. A flag or a plain number may always
// be left out, and keeps its value.
// Under kKeepsItsValue, null leaves an optional field as it was too. The first
// refusal stays in `r`.
template <class Rec, size_t N>
void read_fields(RecordReader& r, Rec& rec, const Fields<Rec, N>& fields,
                 AbsentField absent = AbsentField::kRefusedUnlessOptional, size_t first = 0) {
  const bool keeps = absent == AbsentField::kKeepsItsValue;
  for_each_field(rec, fields, [&](const Field<Rec>& field, auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    const size_t at = first + static_cast<size_t>(&field - fields.data());
    const char* key = field.key;
    if constexpr (std::is_same_v<T, std::string>) {
      if (!keeps) {
        value = r.text(at, key);
      } else if (auto given = r.text_if_present(at, key)) {
        value = std::move(*given);
      }
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      auto given = r.nullable_text(at, key);
      if (given || !keeps) value = std::move(given);
    } else if constexpr (std::is_same_v<T, int64_t>) {
      if (!keeps) {
        value = r.integer(at, key);
      } else if (auto given = r.nullable_integer(at, key)) {
        value = *given;
      }
    } else if constexpr (std::is_same_v<T, std::optional<int64_t>>) {
      auto given = r.nullable_integer(at, key);
      if (given || !keeps) value = given;
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
      auto given = r.nullable_number(at, key);
      if (given || !keeps) value = given;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (auto given = r.flag_if_present(at, key)) value = *given;
    } else {
      static_assert(std::is_same_v<T, double>);
      if (auto given = r.nullable_number(at, key)) value = *given;
    }
  });
}

}  // namespace velmora
