// The rows this area adds to the command table.
#include "lib/command_table.h"

namespace velmora {

void add_auth_commands(std::vector<CommandRow>& /*table*/) {}

}  // namespace velmora
