/*
 * Reads the page's event list from the JSON file whose path the build supplies and requires its
 * key-to-name map to equal the one built from kHostEvents.
 */
#include "shell/host_events.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lib/json.h"

namespace velmora {
namespace {

TEST(HostEvents, TheHostAndThePageNameEachEventAlike) {
  std::ifstream file(VELMORA_TEST_HOST_EVENTS_JSON);
  ASSERT_TRUE(file) << VELMORA_TEST_HOST_EVENTS_JSON;
  std::stringstream text;
  text << file.rdbuf();
  const Json listed = Json::parse(text.str());
  std::map<std::string, std::string> page;
  for (const auto& [key, name] : listed.items()) page[key] = name.get<std::string>();

  std::map<std::string, std::string> host;
  for (const HostEvent& event : kHostEvents) host[std::string(event.key)] = std::string(event.name);
  // Maps compare key by key, so the order of either list does not matter.
  EXPECT_EQ(host, page);
}

}  // namespace
}  // namespace velmora
