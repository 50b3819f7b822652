// The rows this area adds to the command table: the prescriptions' commands.
#include "prescriptions/prescription_commands.h"

#include "lib/command_table.h"

namespace velmora {

// Appends the five prescription rows; each db_command row ties a command name to the handler given
// as its template argument and lists the command's named arguments in order.
void add_prescription_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&list_prescriptions>("list_prescriptions", OptionalText{"query"},
                                                  OptionalText{"status"}, OptionalInt{"limit"},
                                                  OptionalInt{"offset"}));
  table.push_back(db_command<&get_prescription>("get_prescription", RequiredInt{"id"}));
  // The save's single `input` argument is read as a whole record by read_prescription_input, so a
  // missing field refuses the command before the handler runs.
  table.push_back(db_command<&save_prescription>(
      "save_prescription", RecordArg<PrescriptionInput, &read_prescription_input>{"input"}));
  table.push_back(
      db_command<&duplicate_prescription>("duplicate_prescription", RequiredInt{"id"}));
  table.push_back(db_command<&delete_prescription>("delete_prescription", RequiredInt{"id"}));
}

}  // namespace velmora
