// The rows this area adds to the command table.
#include "lib/command_table.h"
#include "medications/medication_commands.h"

namespace velmora {

// Registers five commands, each binding a function to its command name and to argument readers
// keyed by JSON name.
void add_medication_commands(std::vector<CommandRow>& table) {
  using Input = RecordArg<MedicationInput, &read_medication_input>;
  // Every filter and the paging values are optional.
  table.push_back(db_command<&list_medications>("list_medications", OptionalText{"query"},
                                                OptionalText{"category"}, OptionalInt{"limit"},
                                                OptionalInt{"offset"}));
  table.push_back(db_command<&get_medication>("get_medication", RequiredInt{"id"}));
  table.push_back(db_command<&create_medication>("create_medication", Input{"input"}));
  // An update needs both the row id and the full input record.
  table.push_back(
      db_command<&update_medication>("update_medication", RequiredInt{"id"}, Input{"input"}));
  table.push_back(db_command<&delete_medication>("delete_medication", RequiredInt{"id"}));
}

}  // namespace velmora
