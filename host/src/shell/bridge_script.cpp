/*
 * Builds the bridge script that the web view runs in the page, by filling the placeholders of a
 * JavaScript template with the shell's endpoint, header names, part size, message handler name and
 * invoke key. The script defines window.velmoraBridge.invoke. A command without a file goes to the
 * script message handler as key, command and JSON arguments on three lines. A command with a Blob
 * or ArrayBuffer goes by POST requests instead: the file is cut into kBodyPartBytes parts that the
 * host's BodyParts joins, and the arguments travel in a header beside the last part. One promise
 * chain makes every call leave in call order, and the host needs that order, since any request
 * between parts drops what was kept.
 */
#include "shell/bridge_script.h"

#include <string>

#include "shell/body_parts.h"
#include "shell/invoke_message.h"
#include "shell/invoke_request.h"

namespace velmora {
namespace {

// No page code ever sees the key. The page's own fetch is captured before any
// page script runs, so nothing the page later puts in its place gets the
// request; so are Blob and ArrayBuffer, which tell a file to send as the body,
// their readers, and the Reflect, Math and Promise functions used here. The
// objects that hold the key are written whole as literals without a
// prototype, so no accessor that a page script puts on Object.prototype runs
// on them, neither while they are built nor while fetch reads them. Every
// answer is one JSON text: the value on success (status 200), the error text
// as a JSON string otherwise. A command without a file goes as a script
// message, whose handler and its postMessage are captured alike; its reply is
// that answer behind "1" (success) or "0".
constexpr std::string_view kTemplate = R"JS((() => {
  "use strict";
  const key = "@KEY@";
  const endpoint = "@ENDPOINT@";
  const send = window.fetch.bind(window);
  const messages = window.webkit.messageHandlers["@HANDLER@"];
  const postMessage = messages.postMessage;
  const sliceText = String.prototype.slice;
  const apply = Reflect.apply;
  const { max, min, ceil } = Math;
  const promiseThen = Promise.prototype.then;
  const resolved = Promise.resolve.bind(Promise);
  const rejected = Promise.reject.bind(Promise);
  const then = (promise, onValue, onFailure) => apply(promiseThen, promise, [onValue, onFailure]);
  const Blob = window.Blob;
  // A Blob given to fetch() as the body ends the web view's page process on
  // this scheme (and XMLHttpRequest refuses one), so the file's bytes are
  // sent instead: read as they are, never decoded nor escaped.
  const bytesOf = Blob.prototype.arrayBuffer;
  const sliceOf = Blob.prototype.slice;
  // Bytes the page already holds are sent from where they lie: a Blob's
  // bytes live outside the page and are fetched back part by part.
  const Buffer = window.ArrayBuffer;
  const View = window.Uint8Array;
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
  // A request's body crosses to the host in one piece on the window's main
  // loop, so a file goes in parts small enough not to hold the window up.
  const PART = @PART@;
  // `headers` is a literal without a prototype, written by the caller.
  function post(command, headers, payload) {
    const sent = send(endpoint + encodeURIComponent(String(command)), {
      __proto__: null,
      method: "POST",
      headers,
      body: payload,
      cache: "no-store",
      // The host checks that the request comes from a page of its own
      // origin; a referrer policy the page sets must not hide that.
      referrerPolicy: "same-origin",
    });
    return then(
      sent,
      (response) => then(response.text(), (answer) => settle(response.ok, answer)),
      (e) => {
        throw text(e);
      },
    );
  }
  // Sends every part of `file` but the last, in order, with at most
  // IN_FLIGHT of them on their way at once: the next part is read and sent
  // while the host keeps the ones before, and of a Blob the page never holds
  // more than those parts. Answers the last part's bytes, its number and the
  // count, once the host has kept every part before it.
  const IN_FLIGHT = 4;
  async function sendParts(command, file) {
    const held = file instanceof Buffer;
    const size = held ? file.byteLength : file.size;
    const count = max(1, ceil(size / PART));
    const read = (n) => {
      const start = n * PART;
      const end = min(size, start + PART);
      if (held) return resolved(new View(file, start, end - start));
      return then(apply(bytesOf, apply(sliceOf, file, [start, end]), []), null, (e) => {
        throw fileUnreadable(e);
      });
    };
    const unanswered = [];
    try {
      for (let n = 0; n + 1 < count; n++) {
        const bytes = await read(n);
        unanswered.push(post(command, {
          __proto__: null,
          "@HEADER@": key,
          "@PART_HEADER@": n + "/" + count,
          "Content-Type": "application/octet-stream",
        }, bytes));
        if (unanswered.length >= IN_FLIGHT) await unanswered.shift();
      }
      const last = await read(count - 1);
      while (unanswered.length > 0) await unanswered.shift();
      return { number: count - 1, count, last };
    } finally {
      // A failure ends the sending; the parts still on their way are not
      // waited for, and their answers are not looked at.
      for (const part of unanswered) then(part, nothing, nothing);
    }
  }
  function message(command, payload) {
    let sent;
    try {
      sent = apply(postMessage, messages, [key + "\n" + String(command) + "\n" + payload]);
    } catch (e) {
      return rejected(text(e));
    }
    return then(
      sent,
      (reply) => settle(reply[0] === "1", apply(sliceText, reply, [1])),
      (e) => {
        throw text(e);
      },
    );
  }
  let sending = resolved();
  function invoke(command, args, options) {
    let body;
    try {
      body = JSON.stringify(args === undefined ? {} : args);
    } catch (e) {
      return rejected(text(e));
    }
    if (options === undefined || options === null || options.body === undefined) {
      // Requests leave in the order of the calls, even when a file's bytes
      // are still being read or sent: the host serves them in the order they
      // arrive.
      const ready = then(sending, () => body);
      sending = then(ready, nothing, nothing);
      return then(ready, (payload) => message(command, payload));
    }
    if (!(options.body instanceof Blob) && !(options.body instanceof Buffer)) {
      return rejected("the body must be a Blob or an ArrayBuffer");
    }
    // The other arguments travel beside the file's last part, in a header.
    const beside = encodeURIComponent(body);
    // Nothing else leaves between the parts of one file.
    const file = options.body;
    const ready = then(sending, () => sendParts(command, file));
    // A message overtakes a request on its way, so the next command leaves
    // only once the file's last part has been answered.
    const answered = then(ready, ({ number, count, last }) =>
      post(
        command,
        count > 1
          ? {
              __proto__: null,
              "@HEADER@": key,
              "@ARGS_HEADER@": beside,
              "@PART_HEADER@": number + "/" + count,
              "Content-Type": "application/octet-stream",
            }
          : {
              __proto__: null,
              "@HEADER@": key,
              "@ARGS_HEADER@": beside,
              "Content-Type": "application/octet-stream",
            },
        last,
      ),
    );
    sending = then(answered, nothing, nothing);
    return answered;
  }
  Object.defineProperty(window, "velmoraBridge", {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
)JS";

// Replaces every occurrence from left to right and resumes the search just after the inserted
// text, so a replacement that itself contains the placeholder is not replaced again and cannot
// loop.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
}

}  // namespace

// Answers a fresh copy of the template on each call. The script it makes sends at most four file
// parts at once and waits for each part to be answered before the next command leaves.
std::string bridge_script(std::string_view invoke_key) {
  std::string s(kTemplate);
  // The endpoint is the origin followed by the invoke path prefix, and the script appends the
  // URI-encoded command to it.
  replace_all(s, "@ENDPOINT@", std::string(kOrigin) + std::string(kInvokePathPrefix));
  // @HEADER@ does not occur inside @ARGS_HEADER@ or @PART_HEADER@, since an underscore, not an @,
  // comes before HEADER there. Replacing it first therefore leaves those placeholders intact.
  replace_all(s, "@HEADER@", kInvokeKeyHeader);
  replace_all(s, "@ARGS_HEADER@", kInvokeArgsHeader);
  replace_all(s, "@PART_HEADER@", kInvokePartHeader);
  // The part size enters the script as a decimal literal, so the page cuts files at the host's own
  // size: 2u << 20 is 2,097,152 bytes.
  replace_all(s, "@PART@", std::to_string(kBodyPartBytes));
  // The handler name selects the window.webkit.messageHandlers entry that the script captures when
  // it starts.
  replace_all(s, "@HANDLER@", kInvokeMessageHandler);
  // The key goes in last, so no placeholder-like text inside it is replaced. It is placed as it is
  // between the template's double quotes.
  replace_all(s, "@KEY@", invoke_key);
  return s;
}

}  // namespace velmora
