/*
 * Answers the command messages that the page posts to kInvokeMessageHandler. accept_invoke_message
 * checks each message against the page's current address and the shell's invoke key. A message
 * that is not a string, or that is refused, is answered at once with "request refused: " and the
 * reason. An accepted message goes to serve_command, and its answer comes back later through the
 * same reply. PendingReply holds the reply and its script context so that both outlive the signal
 * handler until that answer arrives.
 */
#include "shell/message_bridge.h"

#include <memory>
#include <string>

#include "lib/json.h"
#include "shell/command_serving.h"
#include "shell/invoke_message.h"
#include "shell/shell_state.h"

namespace velmora {
namespace {

// The reply and the script context its value is made in, held until the
// command has answered.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;

  // Takes its own reference to each, and the destructor releases them once; copying is deleted so
  // that no second release can happen.
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    g_object_unref(context);
    webkit_script_message_reply_unref(reply);
  }
};

void send_reply(WebKitScriptMessageReply* reply, JSCContext* context, std::string text) {
  // A text that is not UTF-8 would reach the page as no text at all; its
  // faulty bytes are replaced, as the page's own decoding of an answer did.
  if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) {
    gchar* valid = g_utf8_make_valid(text.data(), gssize(text.size()));
    text = valid;
    g_free(valid);
  }
  JSCValue* value = jsc_value_new_string(context, text.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

gboolean on_invoke_message(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer) {
  ShellState& shell = shell_state();
  JSCContext* context = jsc_value_get_context(message);
  if (!jsc_value_is_string(message)) {
    send_reply(reply, context, message_reply(std::unexpected(std::string("request refused: not a command message"))));
    return TRUE;
  }
  GBytes* bytes = jsc_value_to_string_as_bytes(message);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // Before any page has loaded, the view or its address may be null, and either then counts as an
  // empty address.
  const char* page = shell.view ? webkit_web_view_get_uri(shell.view) : nullptr;
  auto call = accept_invoke_message(std::string_view(data ? data : "", size), page ? page : "",
                                    shell.invoke_key);
  g_bytes_unref(bytes);
  if (!call) {
    send_reply(reply, context, message_reply(std::unexpected("request refused: " + call.error())));
    return TRUE;
  }
  // Shared, so the answer callback, however often it is copied, keeps the reply alive until its
  // last copy is gone.
  auto pending = std::make_shared<PendingReply>(reply, context);
  serve_command(
      CommandRequest{.command = std::move(call->command), .args_beside_body = {}, .part = {}},
      [args = std::move(call->args)]() mutable -> std::expected<std::string, std::string> {
        return std::move(args);
      },
      [pending](Answer answer) {
        send_reply(pending->reply, pending->context, message_reply(answer));
      });
  // TRUE marks the message as handled here, whether its reply has been sent already or will be
  // sent later.
  return TRUE;
}

}  // namespace

void register_invoke_messages(WebKitUserContentManager* content) {
  // nullptr registers the handler in the page's default script world; the detailed signal name
  // below makes this handler hear only messages for kInvokeMessageHandler.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content, kInvokeMessageHandler, nullptr);
  g_signal_connect(content,
                   (std::string("script-message-with-reply-received::") + kInvokeMessageHandler).c_str(),
                   G_CALLBACK(on_invoke_message), nullptr);
}

}  // namespace velmora
