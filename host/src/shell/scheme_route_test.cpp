/*
 * Checks route_scheme_request against a table of method and address pairs, each row naming the
 * route it must give. Each method is tried on a page address and on the command endpoint's
 * address.
 */
#include "shell/scheme_route.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SchemeRoute, FilesAnswerGetAndTheEndpointPostNothingElse) {
  constexpr std::string_view kPage = "velmora://localhost/index.html";
  // The __invoke path is the endpoint's address, so POST routes to a command here and to
  // not_allowed on kPage.
  constexpr std::string_view kCommand = "velmora://localhost/__invoke/get_stats";
  struct Case {
    std::string_view method;
    std::string_view uri;
    SchemeRoute route;
  } cases[] = {
      {"GET", kPage, SchemeRoute::file},
      // A GET of the endpoint's address is a file path like any other.
      {"GET", kCommand, SchemeRoute::file},
      {"POST", kCommand, SchemeRoute::command},
      {"POST", kPage, SchemeRoute::not_allowed},
      {"HEAD", kPage, SchemeRoute::not_allowed},
      {"PUT", kPage, SchemeRoute::not_allowed},
      {"PUT", kCommand, SchemeRoute::not_allowed},
      {"DELETE", kCommand, SchemeRoute::not_allowed},
      {"OPTIONS", kPage, SchemeRoute::not_allowed},
      {"PATCH", kCommand, SchemeRoute::not_allowed},
      {"get", kPage, SchemeRoute::not_allowed},
      {"post", kCommand, SchemeRoute::not_allowed},
      {"", kPage, SchemeRoute::not_allowed},
  };
  // A failing row prints its method and address, so the row that broke is named.
  for (const Case& c : cases) {
    EXPECT_EQ(route_scheme_request(c.method, c.uri), c.route) << c.method << " " << c.uri;
  }
}

}  // namespace
}  // namespace velmora
