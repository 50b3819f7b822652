// `backup_database` through the dispatcher on a practice of 100,000 patients
// and 200,000 prescriptions, beside the sqlite3 shell's `.backup` of the same
// file (a page-by-page copy: the floor). The database is generated afresh in a
// temporary folder (same seed, same data every run). Prints the medians and
// their ratio; exits 1 when the ratio misses its target.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/statement.h"
#include "lib/dispatcher.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// These are the sizes of the generated practice; each prescription points at a patient id drawn
// uniformly from 1 to kPatients, so a patient has two prescriptions on average.
constexpr int kPatients = 100000;
constexpr int kPrescriptions = 200000;
// Each tool runs this many times and the middle time is kept; an odd count gives a single middle
// value with no averaging.
constexpr int kRuns = 5;
// The command may take at most this multiple of the shell's time: 120 ms against 100 ms is a ratio
// of 1.20 and passes, while 121 ms misses.
constexpr double kTargetRatio = 1.2;

// Names are drawn uniformly by the seeded generator, so the order of these tables shapes the
// generated data.
const char* const kFirstNames[] = {"Mohamed", "Ahmed", "Sami", "Karim", "Walid", "Mehdi",
                                   "Fatma",   "Amel",  "Sonia", "Leila", "Ines",  "Mariem"};
const char* const kLastNames[] = {"Ben Ali", "Trabelsi", "Gharbi", "Jebali",  "Mansour",
                                  "Hamdi",   "Ayari",    "Sassi",  "Bouazizi", "Chaabane"};

// Any failed setup step ends the program with status 2, kept apart from status 1, which run
// returns only for a missed target.
void check(const Result<void>& r, const char* what) {
  if (!r) {
    std::fprintf(stderr, "%s: %s\n", what, r.error().message.c_str());
    std::exit(2);
  }
}

// The fixed seed makes every run insert the same rows; all inserts sit in one transaction and
// reuse two prepared statements, each reset before its row.
void fill(sqlite3* conn) {
  std::mt19937_64 rng(20250303);
  auto pick = [&rng](uint64_t n) { return static_cast<int64_t>(rng() % n); };
  check(exec_batch(conn, "BEGIN"), "begin");
  auto patient = Statement::prepare(
      conn,
      "INSERT INTO patients (first_name, last_name, clinical_record, birth_date, sex, phone, "
      "address, notes, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)");
  // Turns a failed prepare into a Result<void> error so that check can report it.
  check(patient ? Result<void>() : std::unexpected(patient.error()), "prepare");
  char text[64];
  for (int i = 1; i <= kPatients; ++i) {
    patient->reset();
    // The clinical record is the row number padded to six digits, so 42 gives 000042 and every
    // record is unique.
    std::snprintf(text, sizeof text, "%06d", i);
    const std::string record = text;
    // Birth years run from 1940 to 2019 and days stop at 28, so every month gives a real date.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(1940 + pick(80)), int(1 + pick(12)),
                  int(1 + pick(28)));
    const std::string birth = text;
    // The buffer is reused: record and birth were already copied into strings, and the phone
    // number, eight digits after the prefix, is what stays in text for bind 6.
    std::snprintf(text, sizeof text, "+216 %08lld", static_cast<long long>(pick(100000000)));
    // pick(2) chooses the sex, about one patient in four gets a note while nullopt binds NULL for
    // the rest, and ?9 carries one stamp for both created_at and updated_at.
    patient->bind(1, kFirstNames[pick(std::size(kFirstNames))])
        .bind(2, kLastNames[pick(std::size(kLastNames))])
        .bind(3, record)
        .bind(4, birth)
        .bind(5, pick(2) ? "M" : "F")
        .bind(6, text)
        .bind(7, "12 rue de la Liberté, Tunis")
        .bind(8, pick(4) == 0 ? std::optional<std::string>("Allergie à la pénicilline")
                              : std::nullopt)
        .bind(9, "2024-05-06T10:11:12.123+01:00");
    check(patient->run(), "patient");
  }
  auto prescription = Statement::prepare(
      conn,
      "INSERT INTO prescriptions (number, patient_id, date, diagnosis, notes, status, "
      "doctor_snapshot, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, NULL, 'final', ?5, ?6, ?6)");
  check(prescription ? Result<void>() : std::unexpected(prescription.error()), "prepare");
  const std::string snapshot =
      R"({"fullName":"Dr Amel Mansour","specialty":"Médecine générale","address":"Tunis"})";
  for (int i = 1; i <= kPrescriptions; ++i) {
    prescription->reset();
    // Numbers give 20,000 prescriptions to each year: i = 1 gives ORD-2015-0002, i = 19999 gives
    // ORD-2015-20000 because %04d is only a minimum width, and i = 20000 gives ORD-2016-0001.
    std::snprintf(text, sizeof text, "ORD-%d-%04d", 2015 + i / 20000, i % 20000 + 1);
    const std::string number = text;
    // The date's year matches the number's year, and days stop at 28.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", 2015 + i / 20000, int(1 + pick(12)),
                  int(1 + pick(28)));
    // The patient id is uniform over 1 to kPatients, and pick(3) leaves about a third of the
    // prescriptions without a diagnosis.
    prescription->bind(1, number)
        .bind(2, 1 + pick(kPatients))
        .bind(3, text)
        .bind(4, pick(3) ? std::optional<std::string>("Angine") : std::nullopt)
        .bind(5, snapshot)
        .bind(6, "2024-05-06T10:11:12.123+01:00");
    check(prescription->run(), "prescription");
  }
  // Committing and then checkpointing with TRUNCATE moves the write-ahead log into the main file,
  // so the size read below and both backups see the whole database in a single file.
  check(exec_batch(conn, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);"), "commit");
}

// Takes the upper middle value of an even count; with kRuns odd it is the true median.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double ms_since(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
      .count();
}

// The two tools take turns within each run, both copying the same filled file.
int run() {
  testing::TempDir tmp;
  auto opened = open_database(tmp.path());
  if (!opened) {
    std::fprintf(stderr, "open: %s\n", opened.error().message.c_str());
    return 2;
  }
  DbState& db = **opened;
  fill(db.conn);
  // Size of the main file, used only in the report; it holds all the data because the checkpoint
  // emptied the log.
  const auto size = fs::file_size(db.db_path);

  std::vector<double> command, shell;
  for (int i = 0; i < kRuns; ++i) {
    CommandContext ctx{&db, nullptr};
    auto begin = std::chrono::steady_clock::now();
    // Only the dispatch is timed; parsing the answer and removing the copy happen after the clock
    // is read.
    auto answer = dispatch_command(ctx, "backup_database", "{}");
    command.push_back(ms_since(begin));
    // The outer failure is reported as an unknown command; the inner one carries the command's own
    // error text.
    if (!answer || !*answer) {
      std::fprintf(stderr, "backup_database failed: %s\n",
                   answer ? answer->error().c_str() : "unknown command");
      return 2;
    }
    // The answer is a JSON string holding the copy's path, and removing that file keeps copies
    // from piling up across runs.
    fs::remove(Json::parse(**answer).get<std::string>());

    const fs::path copy = tmp.path() / "shell-copy.db";
    // The paths are wrapped in single quotes for the shell, and the dot command in double quotes
    // so that it reaches sqlite3 as one argument.
    const std::string line =
        "sqlite3 '" + db.db_path.string() + "' \".backup '" + copy.string() + "'\"";
    begin = std::chrono::steady_clock::now();
    // The time includes starting the sqlite3 process; a non-zero status, including when the
    // program is absent, ends the run with status 2.
    if (std::system(line.c_str()) != 0) {
      std::fprintf(stderr, "the sqlite3 shell failed (is it installed?)\n");
      return 2;
    }
    shell.push_back(ms_since(begin));
    // Removing the copy makes the next .backup write a fresh file instead of one already present.
    fs::remove(copy);
  }
  const double ours = median(command);
  const double floor = median(shell);
  // For example, 300 ms against 260 ms gives about 1.15, within the 1.2 target.
  const double ratio = ours / floor;
  const bool ok = ratio <= kTargetRatio;
  std::printf("db backup: %d patients, %d prescriptions, %.1f MiB (median of %d)\n", kPatients,
              kPrescriptions, double(size) / (1 << 20), kRuns);
  std::printf("  backup_database              %8.2f ms\n", ours);
  std::printf("  sqlite3 shell .backup        %8.2f ms\n", floor);
  std::printf("  ratio                        %8.2f x   target <= %.1f x   %s\n", ratio,
              kTargetRatio, ok ? "ok" : "MISSED");
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace velmora

int main() { return velmora::run(); }
