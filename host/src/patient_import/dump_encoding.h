// The encodings that pg_dump may declare for a legacy dump, and the reading of
// such a file's bytes as UTF-8 text.
//
// A database in Windows-1252, Latin-1 or Latin-9, dumped without -E, is
// written in its own encoding and says so in its SET client_encoding line; a
// SQL_ASCII database declares no real encoding and its bytes are whatever the
// old program stored, on Windows most often Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class DumpEncoding {
  utf8,         // UTF8, UNICODE, or none declared
  windows1252,  // WIN1252
  latin1,       // LATIN1 (ISO 8859-1)
  latin9,       // LATIN9 (ISO 8859-15)
  sql_ascii,    // bytes as stored, no encoding at all
  other,        // any other encoding PostgreSQL knows
};

// The encoding that a client_encoding value names (any case, with or without
// "-" and "_", as PostgreSQL accepts them), or `other`.
DumpEncoding dump_encoding_named(std::string_view value);

// `bytes` (in `from`: Windows-1252, Latin-1 or Latin-9) as UTF-8, appended to
// `out`. False, with `out` partly filled, at a byte that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D): no database in that encoding
// holds one, so the text is in another encoding.
bool append_as_utf8(std::string_view bytes, DumpEncoding from, std::string& out);

}  // namespace velmora
