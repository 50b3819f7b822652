// The rows this area adds to the command table.
#include "lib/command_table.h"
#include "profile/profile_commands.h"

namespace velmora {

void add_profile_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&get_profile>("get_profile"));
  table.push_back(db_command<&save_profile>(
      "save_profile", RecordArg<Profile, &read_profile>{"profile"}));
}

}  // namespace velmora
