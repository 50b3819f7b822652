// The text the doctor reads when SQLite fails.
//
// The common failures of a desktop database (a full disk, a database busy in
// another program or in another operation of this one, a read-only or
// damaged file, a file that can't be opened, a read or write error of the
// disk) get a French sentence of their own; for
// every other failure SQLite's own message is kept, since it names what went
// wrong (a violated constraint, a missing table) better than a generic text.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The text for result code `code` (primary or extended) whose SQLite message
// is `sqlite_text`; `system_error` is the errno behind it (sqlite3_system_errno)
// or 0, and tells a disk that is full from other I/O errors.
std::string database_failure_text(int code, std::string_view sqlite_text, int system_error = 0);

}  // namespace velmora
