// The rows this area adds to the command table.
#include "auth/protection_commands.h"
#include "lib/command_table.h"

namespace velmora {

// Appends six rows, one per protection command, each pairing a command name with its handler and
// the named arguments that row requires.
void add_auth_commands(std::vector<CommandRow>& table) {
  table.push_back(app_command<&get_auth_status>("get_auth_status"));
  table.push_back(
      app_command<&setup_auth>("setup_auth", RequiredText{"method"}, RequiredText{"secret"}));
  table.push_back(app_command<&verify_auth>("verify_auth", RequiredText{"secret"}));
  table.push_back(app_command<&change_auth>("change_auth", RequiredText{"currentSecret"},
                                            RequiredText{"newMethod"}, RequiredText{"newSecret"}));
  table.push_back(app_command<&disable_auth>("disable_auth", RequiredText{"secret"}));
  // Unlike the other rows, this one reads its argument as a number rather than as text.
  table.push_back(
      app_command<&set_auto_lock_minutes>("set_auto_lock_minutes", UnsignedInt32{"minutes"}));
}

}  // namespace velmora
