#include "shell/bridge_script.h"

#include "shell/invoke_request.h"

namespace velmora {
namespace {

// The page's own fetch is captured before any page script runs, so nothing the
// page later puts in its place ever sees the key; so is Blob, which tells a
// file to send as the body. Every answer is one JSON text: the value on
// success (status 200), the error text as a JSON string otherwise.
constexpr std::string_view kTemplate = R"JS((() => {
  "use strict";
  const key = "@KEY@";
  const endpoint = "@ENDPOINT@";
  const send = window.fetch.bind(window);
  const Blob = window.Blob;
  const text = (e) => (e && typeof e.message === "string" ? e.message : String(e));
  function invoke(command, args, options) {
    const headers = { "@HEADER@": key };
    let body;
    try {
      body = JSON.stringify(args === undefined ? {} : args);
    } catch (e) {
      return Promise.reject(text(e));
    }
    if (options !== undefined && options !== null && options.body !== undefined) {
      if (!(options.body instanceof Blob)) return Promise.reject("the body must be a Blob");
      // The file travels as it is: the page never reads, decodes or escapes it.
      headers["@ARGS_HEADER@"] = encodeURIComponent(body);
      headers["Content-Type"] = "application/octet-stream";
      body = options.body;
    } else {
      headers["Content-Type"] = "application/json";
    }
    return send(endpoint + encodeURIComponent(String(command)), {
      method: "POST",
      headers,
      body,
      cache: "no-store",
      // The host checks that the request comes from a page of its own
      // origin; a referrer policy the page sets must not hide that.
      referrerPolicy: "same-origin",
    }).then(
      (response) =>
        response.text().then((answer) => {
          let value;
          try {
            value = JSON.parse(answer);
          } catch (e) {
            throw answer;
          }
          if (response.ok) return value;
          throw typeof value === "string" ? value : answer;
        }),
      (e) => {
        throw text(e);
      },
    );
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
