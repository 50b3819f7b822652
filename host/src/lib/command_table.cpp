/*
 * Builds the command table once, on first use, from each area's rows. It indexes the rows by name
 * length, so a lookup compares only the names of the requested length.
 */
#include "lib/command_table.h"

#include <array>
#include <cstdlib>
#include <cstdio>

namespace velmora {
namespace {

// Names have 9 to 22 characters; the length picks the candidates.
constexpr size_t kMaxNameLength = 32;

struct Table {
  std::vector<CommandRow> rows;
  std::array<std::vector<const CommandRow*>, kMaxNameLength + 1> by_length;

  Table() {
    add_patient_commands(rows);
    add_import_commands(rows);
    add_medication_commands(rows);
    add_prescription_commands(rows);
    add_dashboard_commands(rows);
    add_certificate_commands(rows);
    add_data_commands(rows);
    add_profile_commands(rows);
    add_auth_commands(rows);
    for (const CommandRow& row : rows) {
      // A longer name would index past by_length, so the table stops the program at startup
      // instead.
      if (row.name.size() > kMaxNameLength) {
        std::fprintf(stderr, "command name too long: %.*s\n", int(row.name.size()),
                     row.name.data());
        std::abort();
      }
      // These pointers stay valid because rows is complete before indexing starts and never
      // changes afterwards.
      by_length[row.name.size()].push_back(&row);
    }
  }
};

const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

const CommandRow* find_command(std::string_view name) {
  // Keeps the by_length index in range for long inputs, which simply match nothing.
  if (name.size() > kMaxNameLength) return nullptr;
  for (const CommandRow* row : table().by_length[name.size()]) {
    if (row->name == name) return row;
  }
  return nullptr;
}

std::span<const CommandRow> all_commands() { return table().rows; }

}  // namespace velmora
