/*
 * Unsets each inspector variable; an absent one stays absent.
 */
#include "shell/inspector_variables.h"

#include <cstdlib>

namespace velmora {

void drop_inspector_variables() {
  for (const char* name : kInspectorVariables) unsetenv(name);
}

}  // namespace velmora
