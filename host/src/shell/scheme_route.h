// Which of the private scheme's two services a request is for, by its method
// and address: the embedded files answer GET only, the command endpoint POST
// only. Anything else is answered 405 with no body, so no other method ever
// reaches a file or a command. No GTK here, so the rule can be tested alone.
#pragma once

#include <string_view>

namespace velmora {

enum class SchemeRoute { file, command, not_allowed };

SchemeRoute route_scheme_request(std::string_view method, std::string_view uri);

}  // namespace velmora
