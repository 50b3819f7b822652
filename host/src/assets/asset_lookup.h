// Which embedded file answers a request of the web view, and as what type.
//
// Any path answers something: a path that names no file answers the page
// itself, so the page's own routes all load it. No GTK here: the shell's
// scheme handler calls these with the request's address.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "assets/embedded_file.h"

namespace velmora {

// The request path as a lookup key: cut at the first '?' or '#', then
// percent-decoded (a '%' not followed by two hex digits stays as it is).
std::string decode_request_path(std::string_view raw_path);

// The file for `raw_path`: "" or "/" means "/index.html"; the decoded path is
// tried as it is, then with ".html" added, then as a folder with "/index.html";
// when none exists, "/index.html" itself. Null only when the table has no
// "/index.html" either.
const EmbeddedFile* lookup_asset(std::span<const EmbeddedFile> table, std::string_view raw_path);

// The content type: from the bytes when they carry a known signature, else
// from the path's extension, else "application/octet-stream". JavaScript is
// "text/javascript" (module scripts are refused under any non-script type).
std::string content_type_for(std::string_view path, std::string_view bytes);

}  // namespace velmora
