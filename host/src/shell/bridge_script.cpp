#include "shell/bridge_script.h"

#include "shell/invoke_request.h"

namespace velmora {
namespace {

// The page's own fetch is captured before any page script runs, so nothing the
// page later puts in its place ever sees the key; so are Blob, which tells a
// file to send as the body, and its reader. Every answer is one JSON text:
// the value on success (status 200), the error text as a JSON string
// otherwise.
constexpr std::string_view kTemplate = R"JS((() => {
  "use strict";
  const key = "@KEY@";
  const endpoint = "@ENDPOINT@";
  const send = window.fetch.bind(window);
  const Blob = window.Blob;
  // A Blob given to fetch() as the body ends the web view's page process on
  // this scheme (and XMLHttpRequest refuses one), so the file's bytes are
  // sent instead: read as they are, never decoded nor escaped.
  const bytesOf = Blob.prototype.arrayBuffer;
  const text = (e) => (e && typeof e.message === "string" ? e.message : String(e));
  const fileUnreadable = (e) => "Le fichier n'a pas pu être lu. " + text(e);
  // The answer read as fetch's is below: the JSON value, or the error text.
  function settle(ok, answer) {
    let value;
    try {
      value = JSON.parse(answer);
    } catch (e) {
      throw answer;
    }
    if (ok) return value;
    throw typeof value === "string" ? value : answer;
  }
  const nothing = () => undefined;
  let sending = Promise.resolve();
  function invoke(command, args, options) {
    const headers = { "@HEADER@": key };
    let body;
    try {
      body = JSON.stringify(args === undefined ? {} : args);
    } catch (e) {
      return Promise.reject(text(e));
    }
    let content = Promise.resolve(body);
    if (options !== undefined && options !== null && options.body !== undefined) {
      if (!(options.body instanceof Blob)) return Promise.reject("the body must be a Blob");
      // The other arguments travel beside the file, in a header.
      headers["@ARGS_HEADER@"] = encodeURIComponent(body);
      headers["Content-Type"] = "application/octet-stream";
      content = Reflect.apply(bytesOf, options.body, []).then(null, (e) => {
        throw fileUnreadable(e);
      });
    } else {
      headers["Content-Type"] = "application/json";
    }
    // Requests leave in the order of the calls, even when a file's bytes are
    // still being read: the host serves them in the order they arrive.
    const ready = sending.then(() => content);
    sending = ready.then(nothing, nothing);
    return ready.then((payload) => send(endpoint + encodeURIComponent(String(command)), {
      method: "POST",
      headers,
      body: payload,
      cache: "no-store",
      // The host checks that the request comes from a page of its own
      // origin; a referrer policy the page sets must not hide that.
      referrerPolicy: "same-origin",
    }).then(
      (response) =>
        response.text().then((answer) => settle(response.ok, answer)),
      (e) => {
        throw text(e);
      },
    ));
  }
  Object.defineProperty(window, "velmoraBridge", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

std::string bridge_script(std::string_view invoke_key) {
  std::string s(kTemplate);
  replace_all(s, "@ENDPOINT@", std::string(kOrigin) + std::string(kInvokePathPrefix));
  replace_all(s, "@HEADER@", kInvokeKeyHeader);
  replace_all(s, "@ARGS_HEADER@", kInvokeArgsHeader);
  replace_all(s, "@KEY@", invoke_key);
  return s;
}

}  // namespace velmora
