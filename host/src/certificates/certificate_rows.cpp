// The rows this area adds to the command table: the certificates' commands.
#include "certificates/certificate_commands.h"

#include "lib/command_table.h"

namespace velmora {

// Each row ties a command name to its function and to readers of the named JSON arguments; a
// missing required `id` is refused with a message naming the key and the command.
void add_certificate_commands(std::vector<CommandRow>& table) {
  table.push_back(db_command<&list_certificates>("list_certificates", OptionalText{"query"},
                                                 OptionalText{"kind"}, OptionalInt{"limit"},
                                                 OptionalInt{"offset"}));
  table.push_back(db_command<&get_certificate>("get_certificate", RequiredInt{"id"}));
  // The whole record is read from the `input` key by read_certificate_input.
  table.push_back(db_command<&save_certificate>(
      "save_certificate", RecordArg<CertificateInput, &read_certificate_input>{"input"}));
  table.push_back(db_command<&duplicate_certificate>("duplicate_certificate", RequiredInt{"id"}));
  table.push_back(db_command<&delete_certificate>("delete_certificate", RequiredInt{"id"}));
}

}  // namespace velmora
