// The layout of the database file and the steps that bring an older file up
// to it.
//
// Both are safe to run at every start: every statement creates only what is
// missing, and the migrations recognise an up-to-date file by what it holds.
// The file's user_version stamps the layout it was brought up to, so that a
// file written by a newer program is recognised before anything touches it;
// a file without a stamp (any file written before stamps) counts as 0.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

// The layout this program writes. 1: searched texts stored in NFC. 2: each
// searched text with its folded key (db/search_keys.h), the given numbers
// kept, the documents indexed by patient and date.
inline constexpr int64_t kSchemaVersion = 2;

// The file's stamp (PRAGMA user_version); reads, never writes.
Result<int64_t> stored_schema_version(sqlite3* conn);

// A column that a later layout added to a table of the first one. The
// migrations add it at the end of the table, in a new file as in one written
// before it (where it holds NULL in the rows already there).
struct AddedColumn {
  std::string_view table;
  std::string_view column;
  std::string_view type;
};

// Every column added since the first layout, in the order they came. A new
// column is one line here: kSchemaBatch's tables stay the first layout, so a
// new file and a migrated one hold the same columns in the same order.
inline constexpr AddedColumn kAddedColumns[] = {
    {"patients", "legacy_id", "TEXT"},
    {"patients", "clinical_record", "TEXT"},
    {"patients", "first_name_key", "TEXT"},
    {"patients", "last_name_key", "TEXT"},
    {"patients", "phone_key", "TEXT"},
    {"patients", "clinical_record_key", "TEXT"},
    {"medications", "code_key", "TEXT"},
    {"medications", "name_key", "TEXT"},
    {"medications", "dci_key", "TEXT"},
    {"certificates", "reason_key", "TEXT"},
};

// The line of a patient's notes by which earlier versions kept the old file
// number ("Ancien dossier : 0042"), now the clinical_record column: the
// migrations move it out of the notes, and the import recognises it.
inline constexpr std::string_view kOldFileMarker = "Ancien dossier :";

// Foreign keys on, then the tables of the first layout (and the tables added
// whole since), each followed by its indexes on the first layout's columns;
// indexes on added columns come with the migrations, after the columns.
extern const char* const kSchemaBatch;

// Adds each of kAddedColumns that a table lacks (every one, in a new file),
// moves "Ancien dossier :" file numbers out of the notes, then creates the
// patients' indexes. Fails with the database's text of the first statement that failed;
// what was done before stays done. A file in which several patients share a
// legacy id gets its other indexes, keeps every row as it is, and fails with
// a French message naming the shared ids. Last, a file stamped below
// kSchemaVersion has its searched texts rewritten in NFC, their keys folded
// and its replaced indexes dropped, and is stamped, in one transaction. The
// connection must know search_key (db/search_keys.h).
Result<void> run_migrations(sqlite3* conn);

}  // namespace velmora
