// A practice of realistic shape written straight into an open Velmora
// database: patients with French and Maghrebi names, prescriptions with their
// lines and certificates over several years, numbered per year as the program
// numbers them, and one patient with a long history. The same seed and sizes
// give the same rows, byte for byte.
//
// The rows go in through plain INSERTs in one transaction, so a file whose
// tables the program opened (and seeded with its catalogue) is expected.
// Anything the program derives from stored rows when it opens an older file
// is left to the program: see `make_practice`.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "lib/command_error.h"

namespace velmora::bench {

struct PracticeSizes {
  int patients = 30000;
  int prescriptions = 150000;  // the long history's included
  int certificates = 40000;    // likewise
  int long_history_prescriptions = 400;
  int long_history_certificates = 100;
  int years = 10;
  // The last day documents are dated, "YYYY-MM-DD"; the first lies `years`
  // years before it.
  std::string last_day = "2026-12-15";
};

// What the generated practice holds that a benchmark or a test looks for.
struct PracticeFacts {
  int64_t long_history_patient = 0;  // its file number is "D-" and the id on six digits
  // A last name that one patient alone carries.
  std::string rare_name;
  int64_t prescription_lines = 0;
};

// Fills the tables of `conn` (patients, prescriptions, their lines and
// certificates; the catalogue stays as it is) in one transaction; fails with
// the database's text.
Result<PracticeFacts> generate_practice(sqlite3* conn, uint64_t seed, const PracticeSizes& sizes);

// Creates a Velmora database in `data_dir` (which must hold none) with the
// program's own start, fills it, then has the program open it once more as a
// file of before its current layout, so that whatever it derives from stored
// rows (search keys, composed texts) is derived as for any stored file.
Result<PracticeFacts> make_practice(const std::filesystem::path& data_dir, uint64_t seed,
                                    const PracticeSizes& sizes);

}  // namespace velmora::bench
