// The rows this area adds to the command table: the dashboard's statistics.
#include "dashboard/dashboard_commands.h"

#include "lib/command_table.h"

namespace velmora {

void add_dashboard_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&get_stats>("get_stats"));
}

}  // namespace velmora
