#include "shell/shell_commands.h"

#include <glib.h>

#include <cstdio>
#include <filesystem>

#include "lib/json.h"
#include "shell/opener.h"
#include "shell/print_dialog_answer.h"
#include "shell/print_hook.h"
#include "shell/reveal_policy.h"
#include "shell/shell_state.h"

namespace velmora {
namespace {

constexpr std::string_view kReveal = "shell:reveal";
// The page shows a failure's text as it stands, so it opens in the doctor's
// language; what follows is the system's own reason.
constexpr std::string_view kRevealFailed = "Impossible d'ouvrir le dossier : ";
constexpr std::string_view kNoApplication =
    "Aucune application n'a pu ouvrir le dossier. Vous le trouverez ici : ";

std::string no_application_text(const std::filesystem::path& folder) {
  gchar* shown = g_filename_display_name(folder.c_str());
  std::string text = std::string(kNoApplication) + shown;
  g_free(shown);
  return text;
}

Answer reveal(std::string_view args_text) {
  Json args = Json::parse(args_text, nullptr, /*allow_exceptions=*/false);
  const Json* paths = args.is_object() && args.contains("paths") ? &args["paths"] : nullptr;
  if (!paths) return std::unexpected(invalid_argument_text("paths", kReveal, "missing required key paths"));
  if (!paths->is_array() || paths->size() != 1 || !(*paths)[0].is_string()) {
    return std::unexpected(
        invalid_argument_text("paths", kReveal, "expected a list holding one path"));
  }
  auto target = reveal_target(shell_state().app.data_dir, (*paths)[0].get<std::string>());
  if (!target) return std::unexpected(std::string(kRevealFailed) + target.error());
  if (auto shown = reveal_in_file_manager(*target); !shown) {
    // The desktop's own reasons (a bus name, a missing service) mean nothing
    // to the doctor: where the folder is does, to open it by hand.
    std::fprintf(stderr, "velmora: no file manager answered: %s\n", shown.error().c_str());
    return std::unexpected(no_application_text(target->folder));
  }
  return std::string("null");
}

}  // namespace

std::optional<Answer> run_shell_command(std::string_view name, std::string_view args_text) {
  if (name == kReveal) return reveal(args_text);
#ifdef VELMORA_TEST_BUILD
  if (name == "shell:print") {
    Json args = Json::parse(args_text, nullptr, /*allow_exceptions=*/false);
    const auto flag = [&](const char* key) { return args.is_object() && args.contains(key) && args[key] == true; };
    set_print_dialog_answer(flag("hold")   ? PrintDialogAnswer::kNone
                            : flag("cancel") ? PrintDialogAnswer::kCancel
                                             : PrintDialogAnswer::kPrint);
    print_page(shell_state().view);
    return std::string("null");
  }
#endif
  return std::nullopt;
}

}  // namespace velmora
