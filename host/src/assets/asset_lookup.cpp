/*
 * Maps a web view request to one embedded file and picks the Content-Type to answer with.
 * decode_request_path turns the raw path into a key, and lookup_asset tries that key through a
 * chain of candidates that ends with the page itself. content_type_for looks first at the file's
 * leading bytes and then at its extension. The helpers in the unnamed namespace hold no state, so
 * the calls can be made in any order.
 */
#include "assets/asset_lookup.h"

#include <array>
#include <cctype>
#include <utility>

#include "lib/ascii_text.h"

namespace velmora {
namespace {

// The value of one hex digit in either case, or -1 so that the caller copies a malformed escape as
// it is.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Matches fixed leading signatures so that a file's bytes outrank its name. Text types other than
// HTML carry no signature here and fall through to the extension.
const char* type_from_content(std::string_view b) {
  if (b.starts_with("wOF2")) return "font/woff2";
  if (b.starts_with("wOFF")) return "font/woff";
  if (b.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (b.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (b.starts_with("GIF87a") || b.starts_with("GIF89a")) return "image/gif";
  if (b.starts_with("%PDF-")) return "application/pdf";
  // The size check keeps substr(8, 4) inside the view, so a shorter RIFF header is never taken for
  // WebP.
  if (b.size() >= 12 && b.starts_with("RIFF") && b.substr(8, 4) == "WEBP") return "image/webp";
  // Markup is recognised after an optional byte-order mark and white space.
  std::string_view t = b;
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  // Case is ignored, so "\n  <!DOCTYPE HTML>" is text/html once its white space is skipped.
  if (starts_with_ignoring_ascii_case(t, "<!doctype html") || starts_with_ignoring_ascii_case(t, "<html")) {
    return "text/html";
  }
  return nullptr;
}

const char* type_from_extension(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 16> kTypes{{
      {".html", "text/html"},
      {".htm", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".txt", "text/plain"},
      {".wasm", "application/wasm"},
  }};
  // Only the last path segment is searched for a dot. For "/v1.2/readme" the name is "readme",
  // which has no dot, so the result is null rather than the bogus extension ".2/readme".
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  // Lowered so that ".SVG" matches ".svg"; the leading dot stays in the key, as it does in the
  // table.
  const std::string ext = ascii_lowered(name.substr(dot));
  for (const auto& [e, type] : kTypes) {
    if (e == ext) return type;
  }
  return nullptr;
}

}  // namespace

std::string decode_request_path(std::string_view raw_path) {
  // The cut comes before decoding, so an escaped "%3F" becomes a literal '?' in the key instead of
  // ending it.
  size_t cut = raw_path.find_first_of("?#");
  if (cut != std::string_view::npos) raw_path = raw_path.substr(0, cut);
  std::string out;
  out.reserve(raw_path.size());
  for (size_t i = 0; i < raw_path.size(); ++i) {
    // Two characters must follow the '%'. In "/%4" the '%' is at i = 1 and i + 2 = 3 is not below
    // the size 3, so the '%' is copied unchanged.
    if (raw_path[i] == '%' && i + 2 < raw_path.size()) {
      int hi = hex_value(raw_path[i + 1]);
      int lo = hex_value(raw_path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        // Each escape yields one byte, so a multibyte UTF-8 character is rebuilt from consecutive
        // escapes.
        out += char(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += raw_path[i];
  }
  return out;
}

const EmbeddedFile* lookup_asset(std::span<const EmbeddedFile> table, std::string_view raw_path) {
  std::string path = decode_request_path(raw_path);
  // Also covers "/?x=1", which the cut leaves as "/".
  if (path.empty() || path == "/") path = "/index.html";
  // A relative request such as "assets/x.js" is keyed from the root, like every path in the table.
  if (path.front() != '/') path.insert(path.begin(), '/');
  if (const EmbeddedFile* f = find_file(table, path)) return f;
  if (const EmbeddedFile* f = find_file(table, path + ".html")) return f;
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (const EmbeddedFile* f = find_file(table, folder + "/index.html")) return f;
  // Reached, for example, by "/patients/42", which matches neither as a file, nor with ".html"
  // added, nor as a folder.
  return find_file(table, "/index.html");
}

std::string content_type_for(std::string_view path, std::string_view bytes) {
  // The signature wins over the extension, so PNG bytes served under "/wrong.js" are typed
  // image/png.
  if (const char* t = type_from_content(bytes)) return t;
  if (const char* t = type_from_extension(path)) return t;
  return "application/octet-stream";
}

}  // namespace velmora
