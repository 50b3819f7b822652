// The rows the data card's commands add to the command table.
#include "db/data_commands.h"
#include "lib/command_table.h"

namespace velmora {

void add_data_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&backup_database>("backup_database"));
  table.push_back(db_command<&get_data_info>("get_data_info"));
}

}  // namespace velmora
