// Latency of the list commands on a practice of realistic size: 100,000
// patients, 300,000 prescriptions and 50,000 certificates, generated afresh in a
// temporary folder at every run (same seed, so the same data every time).
//
// Each case is timed twice: the command through dispatch_command (argument
// decoding, the lock, the statements, the records and the JSON answer), and a
// floor run straight through the sqlite3 library on the same connection, so
// that both meet the same page cache. The patients list's floor is one pass of
// its search condition over `patients` (its count statement with the query
// "ma", which a quarter of these patients match); the medications list's floor
// is the statement that gives the same page, prepared, bound, stepped and read. The two runs
// alternate, and both prepare their statements at every call, as the command
// does. Prints the median of each and their ratio beside the targets; exits 1
// when one is missed.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/clock.h"
#include "lib/dispatcher.h"
#include "medications/medication_commands.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

constexpr int kPatients = 100000;
constexpr int kPrescriptions = 300000;
constexpr int kCertificates = 50000;
constexpr int kCatalogueRows = 3345;  // the official list's size

const char* const kFirstNames[] = {
    "Mohamed", "Ahmed",  "Ali",    "Sami",    "Karim",   "Walid",   "Mehdi",  "Youssef",
    "Hamza",   "Amine",  "Slim",   "Nabil",   "Hichem",  "Fares",   "Anis",   "Omar",
    "Bilel",   "Riadh",  "Zied",   "Mourad",  "Fatma",   "Amel",    "Leila",  "Sonia",
    "Ines",    "Mariem", "Salma",  "Rania",   "Nour",    "Asma",    "Imen",   "Hela",
    "Sarra",   "Yasmine", "Olfa",  "Rim",     "Emna",    "Khadija", "Samia",  "Élodie"};
const char* const kLastNames[] = {
    "Ben Ali",   "Trabelsi", "Gharbi",   "Hammami",  "Ben Salah", "Jaziri",   "Mejri",
    "Bouazizi",  "Chaabane", "Maalej",   "Mabrouk",  "Ayari",     "Sassi",    "Dridi",
    "Khelifi",   "Jebali",   "Ferchichi", "Ouertani", "Zouari",   "Baccouche", "Karoui",
    "Ben Amor",  "Masmoudi", "Kammoun",  "Ellouze",  "Abidi",     "Tlili",    "Rezgui",
    "Chebbi",    "Saidi",    "Belhadj",  "Mansouri", "Hadded",    "Rekik",    "Fourati",
    "Guesmi",    "Marzouki", "Bouslama", "Cherif",   "Nasri",     "Amri",     "Slama",
    "Ben Youssef", "Lahmar", "Hamdi",    "Brahmi",   "Dhaouadi",  "Mhiri",    "Turki",
    "Zribi",     "Labidi",   "Souissi",  "Kacem",    "Mzoughi",   "Jlassi",   "Ghanmi",
    "Riahi",     "Ben Romdhane", "Chaouch", "Bouzid"};
const char* const kCities[] = {"Tunis", "Sfax", "Sousse", "Ariana", "Bizerte", "Nabeul",
                               "Monastir", "Gabès", "Kairouan", "La Marsa"};
const char* const kSubstances[] = {
    "AMOXICILLINE", "PARACETAMOL", "IBUPROFENE", "OMEPRAZOLE", "METFORMINE", "AMLODIPINE",
    "ATORVASTATINE", "CETIRIZINE", "AZITHROMYCINE", "DICLOFENAC", "LEVOTHYROXINE",
    "SALBUTAMOL", "PREDNISOLONE", "LOSARTAN", "CLARITHROMYCINE", "METRONIDAZOLE"};

void die(const char* what, const std::string& why) {
  std::fprintf(stderr, "bench_lists: %s: %s\n", what, why.c_str());
  std::exit(2);
}

void check(const Result<void>& r, const char* what) {
  if (!r) die(what, r.error().message);
}

std::string date_text(std::mt19937_64& rng) {
  const int64_t first = days_from_civil(2019, 1, 1);
  const int64_t last = days_from_civil(2026, 6, 30);
  const CivilTime c = civil_from_days(first + int64_t(rng() % uint64_t(last - first + 1)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month,
                c.day);
  return buf;
}

// A practice kept by a run from before its rows got their search keys gets
// them; of one that has them, the keys are only read.
void write_missing_keys(sqlite3* conn) {
  auto tx = Transaction::begin(conn, "BEGIN IMMEDIATE");
  if (!tx) die("begin", tx.error().message);
  check(fold_stored_texts(conn), "search keys");
  check(tx->commit(), "commit");
}

// Fills the practice in one transaction; the catalogue is topped up to its
// official size when the compiled-in list holds fewer rows.
void generate(sqlite3* conn) {
  std::mt19937_64 rng(20260316);
  auto pick = [&](auto& list) { return list[rng() % (sizeof(list) / sizeof(list[0]))]; };
  auto tx = Transaction::begin(conn, "BEGIN IMMEDIATE");
  if (!tx) die("begin", tx.error().message);

  auto patient = Statement::prepare(
      conn,
      "INSERT INTO patients (first_name, last_name, clinical_record, birth_date, sex, phone, "
      "email, address, insurance, allergies, notes, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, NULL, NULL, ?10, ?10)");
  if (!patient) die("prepare patients", patient.error().message);
  for (int i = 1; i <= kPatients; ++i) {
    const std::string first = pick(kFirstNames);
    char record[16], phone[16], birth[16], stamp[40];
    std::snprintf(record, sizeof record, "D-%06d", i);
    std::snprintf(phone, sizeof phone, "%d%d %03d %03d", 2 + int(rng() % 8), int(rng() % 10),
                  int(rng() % 1000), int(rng() % 1000));
    std::snprintf(birth, sizeof birth, "%04d-%02d-%02d", 1940 + int(rng() % 80),
                  1 + int(rng() % 12), 1 + int(rng() % 28));
    std::snprintf(stamp, sizeof stamp, "2024-%02d-%02dT%02d:%02d:%02d.%09d+01:00",
                  1 + int(rng() % 12), 1 + int(rng() % 28), int(rng() % 24), int(rng() % 60),
                  int(rng() % 60), int(rng() % 1000000000));
    patient->reset();
    patient->bind(1, first).bind(2, pick(kLastNames));
    if (rng() % 10 < 7) patient->bind(3, record);
    patient->bind(4, birth).bind(5, (rng() & 1) ? "M" : "F").bind(6, phone);
    if (rng() % 10 < 3) patient->bind(7, "patient" + std::to_string(i) + "@example.tn");
    patient->bind(8, pick(kCities));
    if (rng() % 2) patient->bind(9, "CNAM " + std::to_string(100000 + rng() % 900000));
    patient->bind(10, stamp);
    check(patient->run(), "insert patient");
  }

  auto prescription = Statement::prepare(
      conn,
      "INSERT INTO prescriptions (number, patient_id, date, diagnosis, status, created_at, "
      "updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)");
  if (!prescription) die("prepare prescriptions", prescription.error().message);
  for (int i = 1; i <= kPrescriptions; ++i) {
    const std::string date = date_text(rng);
    prescription->reset();
    prescription->bind(1, "ORD-" + date.substr(0, 4) + "-" + std::to_string(100000 + i))
        .bind(2, int64_t(1 + rng() % kPatients))
        .bind(3, date)
        .bind(4, (rng() % 3) ? "Angine" : "Contrôle")
        .bind(5, (rng() % 10) ? "final" : "draft")
        .bind(6, date + "T10:00:00+01:00");
    check(prescription->run(), "insert prescription");
  }

  auto certificate = Statement::prepare(
      conn,
      "INSERT INTO certificates (number, patient_id, kind, date, start_date, end_date, days, "
      "reason, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?4, ?4, ?5, 'Grippe', ?6, ?6)");
  if (!certificate) die("prepare certificates", certificate.error().message);
  for (int i = 1; i <= kCertificates; ++i) {
    const std::string date = date_text(rng);
    certificate->reset();
    certificate->bind(1, "CERT-" + date.substr(0, 4) + "-" + std::to_string(100000 + i))
        .bind(2, int64_t(1 + rng() % kPatients))
        .bind(3, (rng() % 4) ? "repos" : "presence")
        .bind(4, date)
        .bind(5, int64_t(1 + rng() % 10))
        .bind(6, date + "T11:00:00+01:00");
    check(certificate->run(), "insert certificate");
  }

  auto have = Statement::prepare(conn, "SELECT COUNT(*) FROM medications");
  if (!have || !have->step()) die("count medications", db_error(conn));
  const int64_t seeded = have->int64(0);
  have->reset();
  auto medication = Statement::prepare(
      conn,
      "INSERT INTO medications (code, name, dci, category, price, ref_price, ap, is_custom, "
      "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?5, 'N', 0, datetime('now'))");
  if (!medication) die("prepare medications", medication.error().message);
  for (int64_t i = seeded; i < kCatalogueRows; ++i) {
    const std::string substance = pick(kSubstances);
    std::string brand = substance.substr(0, 4) + std::to_string(i % 97) + " cp " +
                        std::to_string(5 * (1 + i % 200)) + " mg B/" + std::to_string(10 + i % 20);
    medication->reset();
    medication->bind(1, std::to_string(100000 + i * 7))
        .bind(2, brand)
        .bind(3, substance)
        .bind(4, (i % 3 == 0) ? "E" : (i % 3 == 1) ? "I" : "V")
        .bind(5, double(rng() % 100000) / 1000.0);
    check(medication->run(), "insert medication");
  }
  // The rows above are written without their search keys, as the program
  // never writes them: without the keys every search would find nothing.
  check(fold_stored_texts(conn), "search keys");
  check(tx->commit(), "commit");
  check(exec_batch(conn, "ANALYZE"), "analyze");
  // A practice's database has long been checkpointed: read from the file.
  check(exec_batch(conn, "PRAGMA wal_checkpoint(TRUNCATE)"), "checkpoint");
}

// Statements run as plainly as sqlite3 allows: prepare, bind the texts and
// integers, step, read every column, finalize.
struct FloorQuery {
  std::vector<const std::string*> statements;
  std::vector<std::string> texts;  // ?1, ?2 ... in order
  std::vector<int64_t> integers;   // the numbers that follow them
};

void run_floor(sqlite3* conn, const FloorQuery& q) {
  for (const std::string* sql : q.statements) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn, sql->c_str(), int(sql->size()), &st, nullptr) != SQLITE_OK) {
      die("floor prepare", sqlite3_errmsg(conn));
    }
    const int params = sqlite3_bind_parameter_count(st);
    int index = 1;
    for (const std::string& t : q.texts) {
      if (index > params) break;
      sqlite3_bind_text(st, index++, t.data(), int(t.size()), SQLITE_TRANSIENT);
    }
    for (int64_t n : q.integers) {
      if (index > params) break;
      sqlite3_bind_int64(st, index++, n);
    }
    size_t bytes = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
          bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
        } else {
          bytes += size_t(sqlite3_column_int64(st, c) & 1);
        }
      }
    }
    if (rc != SQLITE_DONE) die("floor step", sqlite3_errmsg(conn));
    sqlite3_finalize(st);
    if (bytes == size_t(-1)) std::puts("");  // keeps the reads
  }
}

struct Medians {
  double first_ms;
  double second_ms;
};

// Runs the two in turn (after one warming round each) for at least 7 rounds
// and for up to 3 seconds or 41 rounds; the median of each.
Medians alternate_medians(const std::function<void()>& first,
                          const std::function<void()>& second) {
  using clock = std::chrono::steady_clock;
  first();
  second();
  std::vector<double> a, b;
  auto time = [](const std::function<void()>& run) {
    const auto t0 = clock::now();
    run();
    return std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  };
  const auto start = clock::now();
  while (a.size() < 7 || (a.size() < 41 && clock::now() - start < std::chrono::seconds(3))) {
    a.push_back(time(first));
    b.push_back(time(second));
  }
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return {a[a.size() / 2], b[b.size() / 2]};
}

struct Case {
  const char* label;
  const char* command;
  std::string args;
  FloorQuery floor;
  double most_ratio;
  double interactive_ms;  // 0: no absolute target
};

// With a folder argument the database is kept there and reused by later runs
// (for looking at query plans); without one it lives in a temporary folder.
int run_benchmark(const char* keep_in) {
  std::filesystem::path dir;
  if (keep_in) {
    dir = keep_in;
  } else {
    char pattern[] = "/tmp/velmora-bench-XXXXXX";
    if (!mkdtemp(pattern)) die("temporary folder", "mkdtemp failed");
    dir = pattern;
  }
  const bool reuse = keep_in && std::filesystem::exists(dir / kDatabaseFileName);
  int missed = 0;
  {
    auto db = open_database(dir);
    if (!db) die("open database", db.error().message);
    if (!reuse) {
      std::printf("generating %d patients, %d prescriptions, %d certificates...\n", kPatients,
                  kPrescriptions, kCertificates);
      std::fflush(stdout);
      generate((*db)->conn);
    } else {
      write_missing_keys((*db)->conn);
    }

    // No command runs while the floor does, so it may use the connection unlocked.
    sqlite3* floor_conn = (*db)->conn;

    const std::string two = "ma";
    const std::string three = "amo";
    const FloorQuery one_pass{{&kCountPatients}, {two, like_pattern(two)}, {}};
    const Case cases[] = {
        {"list_patients, empty query", "list_patients", "{}", one_pass, 3.0, 0},
        {"list_patients, query \"ma\"", "list_patients", R"({"query":"ma"})", one_pass, 1.3, 30},
        {"list_medications, query \"amo\"", "list_medications", R"({"query":"amo"})",
         {{&kMedicationPage},
          {three, like_pattern(three), "", like_pattern(three).substr(1)},
          {50, 0}},
         1.3,
         30},
    };

    CommandContext ctx{db->get(), nullptr};
    std::printf("%-32s %12s %12s %7s  %s\n", "case", "command ms", "floor ms", "ratio",
                "targets");
    for (const Case& c : cases) {
      auto answer = dispatch_command(ctx, c.command, c.args);
      if (!answer || !*answer) die(c.command, answer ? answer->error() : "unknown command");
      const Medians m = alternate_medians(
          [&] { (void)dispatch_command(ctx, c.command, c.args); },
          [&] { run_floor(floor_conn, c.floor); });
      const double command = m.first_ms;
      const double floor = m.second_ms;
      const double ratio = command / floor;
      const bool ratio_ok = ratio <= c.most_ratio;
      const bool time_ok = c.interactive_ms == 0 || command < c.interactive_ms;
      char most[16];
      std::snprintf(most, sizeof most, "%.2f", c.most_ratio);
      std::string targets = std::string("ratio <= ") + most + (ratio_ok ? " ok" : " MISSED");
      if (c.interactive_ms > 0) {
        targets += ", under " + std::to_string(int(c.interactive_ms)) + " ms " +
                   (time_ok ? "ok" : "MISSED");
      }
      std::printf("%-32s %12.2f %12.2f %7.2f  %s\n", c.label, command, floor, ratio,
                  targets.c_str());
      std::fflush(stdout);
      missed += !ratio_ok + !time_ok;
    }
    std::printf("floors: list_patients, one pass of its search condition over patients (query "
                "\"ma\"); list_medications, the statement that gives its page\n");
  }
  if (!keep_in) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  return missed == 0 ? 0 : 1;
}

int write_practice(const char* folder) {
  const std::filesystem::path dir = folder;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const bool kept = std::filesystem::exists(dir / kDatabaseFileName);
  auto db = open_database(dir);
  if (!db) die("open database", db.error().message);
  if (kept) {
    write_missing_keys((*db)->conn);
  } else {
    generate((*db)->conn);
  }
  std::printf("%s\n", kCountPatients.c_str());
  return 0;
}

}  // namespace
}  // namespace velmora

// `bench_lists --practice DIR` only writes the practice into DIR (when it holds
// none yet) and prints the patients list's count statement, for the page
// benchmark's own reference.
int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--practice") return velmora::write_practice(argv[2]);
  return velmora::run_benchmark(argc > 1 ? argv[1] : nullptr);
}
