#include "shell/scheme_handler.h"

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <memory>
#include <optional>
#include <string>

#include "assets/asset_lookup.h"
#include "lib/json.h"
#include "shell/body_parts.h"
#include "shell/command_serving.h"
#include "shell/invoke_request.h"
#include "shell/request_body.h"
#include "shell/scheme_route.h"
#include "shell/shell_state.h"

namespace velmora {
namespace {

void free_string(gpointer p) { delete static_cast<std::string*>(p); }

// What the page may load and where it may send anything: its own origin only,
// so a script that got into the page could neither fetch code nor send a
// record out. The page needs, beyond 'self': inline styles (React writes
// style attributes for sizes and colours, and the print area writes its
// @page rule in a <style> element), and data: images (the doctor's logo is
// stored as a data URL; the select boxes' arrow is one in the style sheet).
// The page has no inline script, no frame, no plugin and no form that submits.
constexpr char kContentPolicy[] =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; font-src 'self'; connect-src 'self'; media-src 'none'; "
    "object-src 'none'; frame-src 'none'; worker-src 'none'; base-uri 'none'; "
    "form-action 'none'";

// An empty `type` sends no body type (an answer without a body).
void finish(WebKitURISchemeRequest* request, int status, const char* reason,
            const std::string& type, std::string body, bool no_store,
            const char* allow = nullptr) {
  auto* held = new std::string(std::move(body));
  const gsize size = held->size();
  GBytes* bytes = g_bytes_new_with_free_func(held->data(), size, free_string, held);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(size));
  webkit_uri_scheme_response_set_status(response, guint(status), reason);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!type.empty()) {
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    // The type given above is not what fetch() sees: the header is.
    soup_message_headers_append(headers, "Content-Type", type.c_str());
  }
  soup_message_headers_append(headers, "Content-Security-Policy", kContentPolicy);
  if (no_store) soup_message_headers_append(headers, "Cache-Control", "no-store");
  if (allow) soup_message_headers_append(headers, "Allow", allow);
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void answer_json(WebKitURISchemeRequest* request, int status, const char* reason,
                 std::string json) {
  finish(request, status, reason, "application/json", std::move(json), true);
}

void reject(WebKitURISchemeRequest* request, int status, const char* reason,
            const std::string& text) {
  answer_json(request, status, reason, to_compact_text(Json(text)));
}

// The request's references, held until its answer is sent.
struct PendingRequest {
  WebKitURISchemeRequest* request;  // a reference of ours
  GInputStream* body;               // a reference of ours, or null

  explicit PendingRequest(WebKitURISchemeRequest* r)
      : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(r))),
        body(webkit_uri_scheme_request_get_http_body(r)) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  ~PendingRequest() {
    if (body) g_object_unref(body);
    g_object_unref(request);
  }
};

// The body whole; the stream is the request's own and nothing else reads it.
std::expected<std::string, std::string> read_body(GInputStream* stream, bool file_body) {
  auto read = read_request_body(stream, file_body ? kMaxPartedBodyBytes : kMaxArgumentsBytes);
  if (read) return std::move(*read);
  if (read.error().too_large) {
    return std::unexpected(std::string(file_body ? kFileTooLargeText
                                                 : "request refused: the arguments are larger than 16 MiB"));
  }
  // Nothing runs on a part of the arguments.
  if (file_body) return std::unexpected(file_unreadable_text(read.error().why));
  return std::unexpected("request refused: the request body could not be read: " +
                         read.error().why);
}

void serve_command_request(WebKitURISchemeRequest* request) {
  ShellState& shell = shell_state();
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  InvokeRequest seen;
  seen.method = webkit_uri_scheme_request_get_http_method(request);
  seen.uri = webkit_uri_scheme_request_get_uri(request);
  seen.origin = headers ? soup_message_headers_get_one(headers, "Origin") : nullptr;
  seen.referer = headers ? soup_message_headers_get_one(headers, "Referer") : nullptr;
  seen.key = headers ? soup_message_headers_get_one(headers, kInvokeKeyHeader) : nullptr;
  seen.from_main_view = webkit_uri_scheme_request_get_web_view(request) == shell.view;

  auto command = accept_invoke(seen, shell.invoke_key);
  if (!command) {
    reject(request, 403, "Forbidden", "request refused: " + command.error());
    return;
  }
  CommandRequest call{.command = std::move(*command), .args_beside_body = {}, .part = {}};
  if (const char* beside = headers ? soup_message_headers_get_one(headers, kInvokeArgsHeader) : nullptr) {
    call.args_beside_body = decode_args_header(beside);
  }
  if (const char* part = headers ? soup_message_headers_get_one(headers, kInvokePartHeader) : nullptr) {
    call.part = parse_part_place(part);
    if (!call.part) {
      reject(request, 400, "Bad Request", "request refused: unreadable part place");
      return;
    }
    if (call.command.starts_with(kShellCommandPrefix)) {
      reject(request, 400, "Bad Request", no_body_text(call.command));
      return;
    }
  }
  auto pending = std::make_shared<PendingRequest>(request);
  const bool file_body = call.part || call.args_beside_body;
  serve_command(
      std::move(call), [pending, file_body] { return read_body(pending->body, file_body); },
      [pending](Answer answer) {
        if (answer) {
          answer_json(pending->request, 200, "OK", std::move(*answer));
        } else {
          reject(pending->request, 400, "Bad Request", answer.error());
        }
      });
}

void serve_file(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  const EmbeddedFile* file = lookup_asset(shell_state().options.page_files, path ? path : "");
  if (!file) {
    finish(request, 404, "Not Found", "text/plain", "not found", true);
    return;
  }
  auto bytes = unpack(*file);
  if (!bytes) {
    std::fprintf(stderr, "velmora: %s\n", bytes.error().c_str());
    std::abort();
  }
  std::string type = content_type_for(file->path, *bytes);
  finish(request, 200, "OK", type, std::move(*bytes), false);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* given_uri = webkit_uri_scheme_request_get_uri(request);
  const std::string_view uri = given_uri ? given_uri : "";
  switch (route_scheme_request(method ? method : "", uri)) {
    case SchemeRoute::file:
      serve_file(request);
      return;
    case SchemeRoute::command:
      serve_command_request(request);
      return;
    case SchemeRoute::not_allowed:
      finish(request, 405, "Method Not Allowed", "", "", true,
             is_invoke_uri(uri) ? "GET, POST" : "GET");
      return;
  }
}

}  // namespace

void register_private_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, kScheme, on_scheme_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace velmora
