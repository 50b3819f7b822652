// The table of the program's commands, and the lookup by exact name.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "lib/command_row.h"

namespace velmora {

// Exact, case-sensitive match of the whole name; null for any other name.
const CommandRow* find_command(std::string_view name);

// Every row, in table order.
std::span<const CommandRow> all_commands();

// Each record area contributes its rows (defined beside its commands).
void add_auth_commands(std::vector<CommandRow>& table);
void add_data_commands(std::vector<CommandRow>& table);
void add_patient_commands(std::vector<CommandRow>& table);
void add_medication_commands(std::vector<CommandRow>& table);
void add_prescription_commands(std::vector<CommandRow>& table);
void add_certificate_commands(std::vector<CommandRow>& table);
void add_dashboard_commands(std::vector<CommandRow>& table);
void add_profile_commands(std::vector<CommandRow>& table);
void add_import_commands(std::vector<CommandRow>& table);

}  // namespace velmora
