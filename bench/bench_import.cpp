// Times the legacy import on a generated dump of 100 MiB (or --mib N): the
// reading of the dump, the preview and the import (into an empty database and
// into one that already holds the same patients), each command through the
// dispatcher from its JSON argument text, beside two floors measured in the
// same run: a memchr scan of the same bytes, and inserting the same rows with
// one prepared statement in one transaction. Prints figures beside their
// targets and exits with 1 when one was missed.
#include <stdlib.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "db/backup.h"
#include "db/database.h"
#include "db/statement.h"
#include "lib/dispatcher.h"
#include "lib/json_parse.h"
#include "lib/json.h"
#include "patient_import/dump_reader.h"
#include "tools/dump_generator.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of the whole process: on a machine shared with other work
// it tells how much of a wall-clock figure was spent waiting.
double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Peak resident memory since the last reset, in bytes (Linux VmHWM).
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return 0;
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::unique_ptr<DbState> open_or_die(const std::filesystem::path& dir) {
  auto db = open_database(dir);
  if (!db) {
    std::fprintf(stderr, "database: %s\n", db.error().message.c_str());
    std::exit(1);
  }
  return std::move(*db);
}

bool missed_any = false;

const char* verdict(bool ok) {
  if (!ok) missed_any = true;
  return ok ? "ok" : "MISSED";
}

// An insert like the import's, run alone over already-read patients: the
// floor that the import's writing is measured against.
double insert_floor(const LegacyPatients& patients) {
  ScratchDir dir;
  auto db = open_or_die(dir.path());
  const auto start = Clock::now();
  auto tx = Transaction::begin(db->conn, "BEGIN DEFERRED");
  auto insert = Statement::prepare(
      db->conn,
      "INSERT INTO patients (legacy_id, clinical_record, first_name, last_name, birth_date, sex, "
      "phone, email, address, insurance, allergies, notes, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10, ?11, ?12)");
  if (!tx || !insert) std::abort();
  auto bind = [&](int i, std::string_view v, std::string_view fallback = {}) {
    if (v.empty()) v = fallback;
    if (v.empty()) {
      insert->bind_null(i);
    } else {
      insert->bind(i, v);
    }
  };
  for (const LegacyPatient& p : patients) {
    insert->reset();
    bind(1, p.legacy_id);
    bind(2, p.clinical_record);
    bind(3, p.first_name, "x");
    bind(4, p.last_name, "x");
    bind(5, p.birth_date);
    bind(6, p.sex);
    bind(7, p.phone);
    bind(8, p.email);
    bind(9, p.address);
    bind(10, p.notes);
    bind(11, p.created_at, "2025-01-01T00:00:00+01:00");
    bind(12, p.updated_at, "2025-01-01T00:00:00+01:00");
    if (!insert->run()) std::abort();
  }
  insert->reset();
  if (!tx->commit()) std::abort();
  return seconds_since(start);
}

struct Timed {
  double seconds = 0;
  double cpu = 0;
  double peak_mib = 0;
  std::string answer;
};

Timed run_command(DbState& db, const char* name, const std::string& args) {
  CommandContext ctx{&db, nullptr};
  std::string owned = args;  // the shell hands its request body over the same way
  reset_peak_memory();
  const double cpu = cpu_seconds();
  const auto start = Clock::now();
  auto answer = dispatch_command(ctx, name, std::move(owned));
  Timed t{seconds_since(start), cpu_seconds() - cpu, peak_memory_mib(), {}};
  if (!answer || !*answer) {
    std::fprintf(stderr, "%s failed: %s\n", name, answer ? answer->error().c_str() : "unknown");
    std::exit(1);
  }
  t.answer = **answer;
  return t;
}

void run(double mib, int rows_per_insert) {
  dumpgen::DumpOptions options;
  options.target_bytes = static_cast<uint64_t>(mib * 1024 * 1024);
  options.rows_per_insert = rows_per_insert;
  options.seed = 20250303;
  auto dump = std::make_unique<dumpgen::GeneratedDump>(dumpgen::make_dump(options));
  const double size_mb = dump->text.size() / 1e6;
  const double size_mib = dump->text.size() / (1024.0 * 1024.0);
  std::printf("\n== dump of %.1f MiB, %lld patient rows, %d row%s per INSERT ==\n", size_mib,
              static_cast<long long>(dump->patient_rows), rows_per_insert,
              rows_per_insert == 1 ? "" : "s");

  // Floor 1: the bytes read once, as fast as the library can look at them.
  auto start = Clock::now();
  const void* hit = std::memchr(dump->text.data(), '\x01', dump->text.size());
  const double scan = seconds_since(start);
  if (hit) std::printf("(unexpected byte found)\n");
  std::printf("%-44s %8.3f s  %7.0f MB/s\n", "floor: memchr scan", scan, size_mb / scan);

  double parse = 1e9;
  for (int round = 0; round < 3; ++round) {
    start = Clock::now();
    auto read = parse_patient_dump(dump->text);
    parse = std::min(parse, seconds_since(start));
    if (!read) {
      std::fprintf(stderr, "parse failed: %s\n", read.error().message.c_str());
      std::exit(1);
    }
    if (round == 2) {
      // Floor 2: the same rows written with one statement in one transaction.
      const double floor = insert_floor(read->patients);
      std::printf("%-44s %8.3f s  %7.0f MB/s  [target >= 300 MB/s: %s]\n",
                  "parse_patient_dump (best of 3)", parse, size_mb / parse,
                  verdict(size_mb / parse >= 300));
      std::printf("%-44s %8.3f s\n", "floor: one prepared INSERT, one transaction", floor);
      setenv("VELMORA_BENCH_FLOOR", std::to_string(floor).c_str(), 1);
    }
  }
  const double floor = std::strtod(getenv("VELMORA_BENCH_FLOOR"), nullptr);

  Json args = Json::object();
  args["sql"] = std::move(dump->text);
  const std::string args_text = to_compact_text(args);
  args = Json();
  dump.reset();  // from here on the process holds the argument text only

  {
    // What every command of this size pays in the dispatcher before it runs.
    const double cpu = cpu_seconds();
    start = Clock::now();
    auto parsed = parse_json_arguments(args_text);
    std::printf("%-44s %8.3f s  cpu %6.3f s\n", "of each command: JSON parse of the arguments",
                seconds_since(start), cpu_seconds() - cpu);
  }

  ScratchDir dir;
  auto db = open_or_die(dir.path());
  const Timed preview = run_command(*db, "preview_patients_sql", args_text);
  std::printf("%-44s %8.3f s  cpu %6.3f s  peak %6.0f MiB  [target < 1 s: %s]\n",
              "preview_patients_sql (empty database)", preview.seconds, preview.cpu,
              preview.peak_mib, verdict(preview.seconds < 1));
  std::printf("    %s\n", preview.answer.c_str());

  auto report_import = [&](const char* label, const Timed& t, double backup) {
    const double limit = 1.5 * floor + backup;
    std::printf("%-44s %8.3f s  cpu %6.3f s  peak %6.0f MiB  [target < 3 s: %s; <= 1.5 x floor "
                "+ backup = %.3f s: %s; peak < 4 x dump = %.0f MiB: %s]\n",
                label, t.seconds, t.cpu, t.peak_mib, verdict(t.seconds < 3), limit,
                verdict(t.seconds <= limit), 4 * size_mib, verdict(t.peak_mib < 4 * size_mib));
    std::printf("    %s\n", t.answer.c_str());
  };
  auto time_backup = [&] {
    DbLock lock = lock_db(*db);
    const auto at = Clock::now();
    auto path = create_backup(lock.conn(), dir.path() / "bench-backups", "bench");
    const double s = seconds_since(at);
    if (path) std::filesystem::remove(*path);
    return s;
  };

  const double empty_backup = time_backup();
  report_import("import_patients_sql (empty database)",
                run_command(*db, "import_patients_sql", args_text), empty_backup);
  const double full_backup = time_backup();
  std::printf("%-44s %8.3f s\n", "backup of the database holding them", full_backup);
  report_import("import_patients_sql (same patients stored)",
                run_command(*db, "import_patients_sql", args_text), full_backup);
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
  double mib = 100;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--mib") == 0) mib = std::strtod(argv[i + 1], nullptr);
  }
  std::printf("bench_import: the legacy import on generated dumps\n");
  velmora::run(mib, 1);
  velmora::run(mib, 1000);
  // bench/run-all reads a non-zero status as a missed target.
  return velmora::missed_any ? 1 : 0;
}
