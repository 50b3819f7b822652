/*
 * Hands link addresses and data folders to the desktop through GIO. Links go to the default
 * program for their scheme. Folders are first shown by asking the session bus's file manager
 * service to show an item, and otherwise by opening the folder with its default program; failures
 * come back as GError messages.
 */
#include "shell/opener.h"

#include <gio/gio.h>

#include <cstdio>

namespace velmora {

bool is_external_link(std::string_view uri) {
  for (std::string_view scheme : {"http:", "https:", "mailto:", "tel:"}) {
    if (uri.size() > scheme.size() &&
        g_ascii_strncasecmp(uri.data(), scheme.data(), scheme.size()) == 0) {
      return true;
    }
  }
  return false;
}

bool opens_externally(const LinkActivation& a, std::string_view uri) {
  return a.link_clicked && a.mouse_button == 1 && !a.alt && !a.meta &&
         (a.new_window || a.ctrl || a.shift) && is_external_link(uri);
}

void open_external_link(const char* uri) {
  // Checked again here, so this function cannot open any other scheme.
  if (!is_external_link(uri)) return;
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    std::fprintf(stderr, "velmora: no program opens the link: %s\n", error->message);
    g_error_free(error);
  }
}

namespace {

std::string file_uri(const std::filesystem::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  char* uri = g_file_get_uri(file);
  std::string out = uri;
  g_free(uri);
  g_object_unref(file);
  return out;
}

bool show_items(const std::string& uri, std::string& failure) {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    failure = error->message;
    g_error_free(error);
    return false;
  }
  const char* uris[] = {uri.c_str(), nullptr};
  // ShowItems takes a list of URIs, here just one, and a startup identifier, left empty; the call
  // waits at most 5000 ms.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  g_object_unref(bus);
  if (!reply) {
    failure = error->message;
    g_error_free(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

}  // namespace

std::expected<void, std::string> reveal_in_file_manager(const RevealTarget& target) {
  std::string bus_failure;
  if (show_items(file_uri(target.item), bus_failure)) return {};
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(file_uri(target.folder).c_str(), nullptr, &error)) {
    return {};
  }
  // Both reasons, the bus's first, joined by a semicolon.
  std::string text = bus_failure + "; " + error->message;
  g_error_free(error);
  return std::unexpected(text);
}

}  // namespace velmora
