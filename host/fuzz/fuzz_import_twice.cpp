// Preview, then import twice, the same dump on a database in /dev/shm: the
// preview's counts must be the import's, and the second import must find every
// row's patient again and change nothing. The input chooses a few stored
// patients and the rows of a dump from small sets of values, so that legacy
// ids, clinical records and old file numbers collide often.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "db/database.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "patient_import/import_patients_sql.h"
#include "patient_import/preview_patients_sql.h"

namespace velmora {
namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "import twice: %s\n", what);
    std::abort();
  }
}

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t next() { return at < size ? data[at++] : 0; }
};

const char* pick(const char* const* choices, size_t count, uint8_t b) {
  return choices[b % count];
}

constexpr const char* kIds[] = {"NULL", "1", "2", "3", "7", "NULL"};
constexpr const char* kRecords[] = {"NULL", "'A'", "'B'", "'C'", "' A '", "''"};
constexpr const char* kLast[] = {"'Trabelsi'", "'Gharbi'", "NULL", "'O''Brien'", "'ben salah'"};
constexpr const char* kFirst[] = {"'Amel'", "'Sami'", "NULL", "'Nour'", "' '"};
constexpr const char* kBirth[] = {"NULL", "'1980-05-03'", "'03/05/1980'", "'1990-01-02 00:00:00'"};
constexpr const char* kSocial[] = {"NULL", "'1 2'", "'1\n2'", "'45 ans'", "E'3\\r\\n4'", "'\n'"};
constexpr const char* kPhone[] = {"NULL", "'71 1'", "'71\n2'", "'98 3'"};
constexpr const char* kTime[] = {"NULL", "'2015-03-12 10:22:33'", "'2015-03-12 10:22:33.5'",
                                 "'2020-01-02T03:04:05'"};
constexpr const char* kStoredIds[] = {nullptr, "1", "2", "7"};
constexpr const char* kStoredRecords[] = {nullptr, "A", "B", "  "};
constexpr const char* kStoredNotes[] = {
    nullptr, "Ancien dossier : A", "Allergie\nAncien dossier : B", "Suivi",
    "N° sécurité sociale : 1\n2", "Ancien dossier : C\r\nSuivi"};

template <size_t N>
const char* pick(const char* const (&choices)[N], uint8_t b) {
  return pick(choices, N, b);
}

char data_dir[] = "/dev/shm/velmora-fuzz-XXXXXX";

void remove_data_dir() {
  std::error_code ignored;
  std::filesystem::remove_all(data_dir, ignored);
}

DbState& database() {
  static std::unique_ptr<DbState> db = [] {
    char* dir = mkdtemp(data_dir);
    check(dir != nullptr, "no folder in /dev/shm");
    std::atexit(remove_data_dir);
    auto opened = open_database(dir);
    check(opened.has_value(), "the database does not open");
    return std::move(*opened);
  }();
  return *db;
}

std::string all_patients(sqlite3* conn) {
  auto stmt = Statement::prepare(conn, "SELECT * FROM patients ORDER BY id");
  check(stmt.has_value(), "cannot read the patients");
  std::string out;
  for (;;) {
    auto row = stmt->step();
    check(row.has_value(), "cannot read the patients");
    if (!*row) break;
    for (int c = 0; c < sqlite3_column_count(stmt->raw()); ++c) {
      out += stmt->is_null(c) ? "<null>" : stmt->text(c);
      out += '|';
    }
    out += '\n';
  }
  return out;
}

void store(sqlite3* conn, Bytes& in) {
  auto stmt = Statement::prepare(
      conn,
      "INSERT INTO patients (first_name, last_name, legacy_id, clinical_record, notes, "
      "created_at, updated_at) VALUES ('Stored', 'Patient', ?1, ?2, ?3, "
      "'2020-01-01T00:00:00+01:00', '2020-01-01T00:00:00+01:00')");
  check(stmt.has_value(), "cannot store");
  auto optional = [](const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
  };
  // Any mix of the three keys: no row takes a patient that another row took,
  // by its legacy id or by a number, so each finds its own one again.
  const char* legacy_id = pick(kStoredIds, in.next());
  const char* record = pick(kStoredRecords, in.next());
  const char* notes = pick(kStoredNotes, in.next());
  stmt->bind(1, optional(legacy_id)).bind(2, optional(record)).bind(3, optional(notes));
  // Two stored patients with one legacy id are refused by the table itself.
  (void)stmt->run();
}

}  // namespace
}  // namespace velmora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  DbState& db = database();
  check(exec_batch(db.conn, "DELETE FROM patients").has_value(), "cannot empty the table");
  std::error_code ignored;
  std::filesystem::remove_all(db.backup_dir, ignored);

  Bytes in{data, size};
  const int stored = in.next() % 4;
  for (int i = 0; i < stored; ++i) store(db.conn, in);

  std::string dump =
      "SET client_encoding = 'UTF8';\n"
      "INSERT INTO public.e2_pat (pat_id, pat_chartno, pat_lastname, pat_firstname, "
      "pat_birthdate, pat_socialid, pat_phone, pat_mobile, pat_registered_datetime, "
      "pat_last_access) VALUES\n";
  int rows = 0;
  std::set<std::string> used_ids;
  while (in.more() && rows < 12) {
    if (rows++) dump += ",\n";
    const uint8_t a = in.next(), b = in.next(), c = in.next(), d = in.next();
    // A row with neither a legacy id nor a clinical record can never be found
    // again: each import adds it anew, as it should.
    // The legacy table's key names one row, as in a real dump.
    const char* id = pick(kIds, a);
    if (std::string_view(id) != "NULL" && !used_ids.insert(id).second) id = "NULL";
    const char* record = pick(kRecords, a >> 3);
    if (std::string_view(id) == "NULL" && (std::string_view(record) == "NULL" ||
                                           std::string_view(record) == "''")) {
      record = "'A'";
    }
    dump += std::string("(") + id + ", " + record + ", " +
            pick(kLast, b) + ", " + pick(kFirst, b >> 3) + ", " + pick(kBirth, b >> 6) + ", " +
            pick(kSocial, c) + ", " + pick(kPhone, c >> 3) + ", " + pick(kPhone, c >> 5) + ", " +
            pick(kTime, d) + ", " + pick(kTime, d >> 2) + ")";
  }
  if (rows == 0) return 0;
  dump += ";\n";

  const std::string before = all_patients(db.conn);
  auto preview = preview_patients_sql(db, dump);
  check(preview.has_value(), "the preview refuses a dump that reads");
  check(all_patients(db.conn) == before, "the preview wrote");
  auto first = import_patients_sql(db, dump);
  if (!first) {
    // A refused write (two new rows with one legacy id) leaves all as it was.
    check(all_patients(db.conn) == before, "a failed import left writes behind");
    return 0;
  }
  check(preview->total == first->total, "total differs");
  check(preview->new_count == first->inserted, "the preview's new count is not the import's");
  check(preview->update_count == first->updated, "the preview's update count is not the import's");
  check(preview->sync.kept_edits == first->sync.kept_edits &&
            preview->sync.conflicts == first->sync.conflicts &&
            preview->sync.linked_by_identity == first->sync.linked_by_identity &&
            preview->sync.to_review == first->sync.to_review,
        "the preview's sync counts are not the import's");
  const std::string once = all_patients(db.conn);
  auto second = import_patients_sql(db, dump);
  check(second.has_value(), "the second import fails");
  check(second->inserted == 0, "the second import inserts");
  if (const std::string twice = all_patients(db.conn); twice != once) {
    std::fprintf(stderr, "dump:\n%s\nafter one import:\n%safter two:\n%s", dump.c_str(),
                 once.c_str(), twice.c_str());
    check(false, "the second import changes the patients");
  }
  return 0;
}
