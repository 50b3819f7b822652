// The rows this area adds to the command table.
#include "patients/patient_commands.h"

#include "lib/command_table.h"

namespace velmora {

// Registers the five patient commands; each descriptor names the JSON key read for one argument,
// in the order of the function's parameters after DbState, and PatientInput is decoded by
// read_patient_input before the command runs.
void add_patient_commands(std::vector<CommandRow>& table) {
  using Input = RecordArg<PatientInput, &read_patient_input>;
  table.push_back(db_command<&list_patients>("list_patients", OptionalText{"query"},
                                             OptionalInt{"limit"}, OptionalInt{"offset"}));
  table.push_back(db_command<&get_patient>("get_patient", RequiredInt{"id"}));
  table.push_back(db_command<&create_patient>("create_patient", Input{"input"}));
  table.push_back(
      db_command<&update_patient>("update_patient", RequiredInt{"id"}, Input{"input"}));
  table.push_back(db_command<&delete_patient>("delete_patient", RequiredInt{"id"}));
}

}  // namespace velmora
