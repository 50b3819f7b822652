#include "shell/shell_state.h"

namespace velmora {

ShellState& shell_state() {
  static ShellState* state = new ShellState;  // never destroyed: the process ends directly
  return *state;
}

}  // namespace velmora
