#include "shell/scheme_route.h"

#include "shell/invoke_request.h"

namespace velmora {

SchemeRoute route_scheme_request(std::string_view method, std::string_view uri) {
  // Methods are case-sensitive: "get" is not GET.
  if (method == "GET") return SchemeRoute::file;
  if (method == "POST" && is_invoke_uri(uri)) return SchemeRoute::command;
  return SchemeRoute::not_allowed;
}

}  // namespace velmora
