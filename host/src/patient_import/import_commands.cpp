// The rows this area adds to the command table.
#include "lib/command_table.h"
#include "patient_import/import_patients_sql.h"
#include "patient_import/preview_patients_sql.h"

namespace velmora {

void add_import_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&preview_patients_sql>("preview_patients_sql", BodyText{"sql"}));
  table.push_back(db_command<&import_patients_sql>("import_patients_sql", BodyText{"sql"}));
}

}  // namespace velmora
