// The shell's own commands, reached from the page with the reserved prefix
// "shell:" and never through the dispatcher.
//
//   shell:reveal {paths: [one path]}  shows the item in the file manager; only
//                                     items inside the data folder (null)
//   shell:print {cancel?: bool,       test build only: prints the page as
//                hold?: bool}         window.print() does, its dialog left
//                                     open when hold is true, answered
//                                     "Annuler" when cancel is true, else
//                                     "Imprimer" (null)
#pragma once

#include <optional>
#include <string_view>

#include "lib/command_row.h"

namespace velmora {

// The answer of the shell command `name`, or std::nullopt for a name the shell
// does not have (the caller rejects it as unknown).
std::optional<Answer> run_shell_command(std::string_view name, std::string_view args_text);

}  // namespace velmora
