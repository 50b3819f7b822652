// The command bridge that the shell injects at document start into the top
// frame of the main view only.
//
// It defines `window.velmoraBridge.invoke(command, args, options)`: a promise
// that resolves with the command's JSON value, or rejects with the error text
// as a plain string. A call goes as a script message (invoke_message.h).
// With `options.body` (a Blob, a File or an ArrayBuffer) the file is instead
// the body of requests to the private scheme, sent in parts, for the commands
// that take one; `args` then travel beside it. Calls leave in the order they
// were made. The key lives only inside the script's closure.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The script's text carrying `invoke_key` (Z85 text: it needs no escaping in a
// JavaScript string).
std::string bridge_script(std::string_view invoke_key);

}  // namespace velmora
