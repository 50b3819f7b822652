/*
 * Checks a command request field by field and refuses at the first that fails: method, main view,
 * Origin header, referring page, key, then address. The command name is whatever follows the
 * invoke prefix, percent-decoded. The helpers beside it build that prefix, decode the arguments
 * header and word the answer for an unreadable file.
 */
#include "shell/invoke_request.h"

#include <cstring>

#include "assets/asset_lookup.h"
#include "lib/invoke_key.h"

namespace velmora {
namespace {

std::string invoke_prefix() { return std::string(kOrigin) + std::string(kInvokePathPrefix); }

}  // namespace

std::string decode_args_header(std::string_view header) { return decode_request_path(header); }

std::string file_unreadable_text(std::string_view detail) {
  std::string text = "Le fichier n'a pas pu être lu.";
  // The detail is joined with a space only when there is one, e.g. "Le fichier n'a pas pu être lu.
  // No such file".
  if (!detail.empty()) text += " " + std::string(detail);
  return text;
}

bool is_invoke_uri(std::string_view uri) { return uri.starts_with(invoke_prefix()); }

std::expected<std::string, std::string> accept_invoke(const InvokeRequest& request,
                                                      std::string_view invoke_key) {
  if (request.method != "POST") return std::unexpected(std::string("not a POST request"));
  if (!request.from_main_view) return std::unexpected(std::string("not from the main view"));
  // A frame of another origin (a data: frame has the origin "null") is
  // refused even if it had the key.
  if (request.origin && request.origin != kOrigin) {
    return std::unexpected(std::string("not from the application's origin"));
  }
  if (!request.referer || !std::string_view(request.referer).starts_with(std::string(kOrigin) + "/")) {
    return std::unexpected(std::string("not from a page of the application"));
  }
  if (!request.key || !invoke_key_matches(invoke_key, request.key)) {
    return std::unexpected(std::string("missing or wrong invoke key"));
  }
  if (!is_invoke_uri(request.uri)) return std::unexpected(std::string("not a command address"));
  // For .../__invoke/shell%3Areveal?x=1 this gives shell:reveal, as the tests expect; an empty
  // result is refused below.
  std::string name = decode_request_path(request.uri.substr(invoke_prefix().size()));
  if (name.empty()) return std::unexpected(std::string("no command name"));
  return name;
}

}  // namespace velmora
