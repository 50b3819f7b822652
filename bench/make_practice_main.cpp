// Writes a generated practice into a new data folder and prints what a
// benchmark looks for in it, as one JSON object on one line:
//
//   make_practice --output DIR [--seed N] [--patients N] [--prescriptions N]
//       [--certificates N] [--long-prescriptions N] [--long-certificates N]
//       [--last-day YYYY-MM-DD]
//
// Defaults: a practice of ten years (see PracticeSizes), seed 20260316, and
// documents dated up to today. Exits 2 on a refused argument or a failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/practice_generator.h"
#include "db/database.h"
#include "db/timestamps.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr, "make_practice: %s\n", why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using velmora::bench::PracticeSizes;
  PracticeSizes sizes;
  sizes.last_day = velmora::today_date();
  uint64_t seed = 20260316;
  std::string output;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const std::string value = argv[i + 1];
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    const bool number = end && *end == '\0' && n >= 0 && n < (1LL << 31);
    if (key == "--output") {
      output = value;
    } else if (key == "--last-day") {
      sizes.last_day = value;
    } else if (!number) {
      return usage(("not a number: " + value).c_str());
    } else if (key == "--seed") {
      seed = uint64_t(n);
    } else if (key == "--patients") {
      sizes.patients = int(n);
    } else if (key == "--prescriptions") {
      sizes.prescriptions = int(n);
    } else if (key == "--certificates") {
      sizes.certificates = int(n);
    } else if (key == "--long-prescriptions") {
      sizes.long_history_prescriptions = int(n);
    } else if (key == "--long-certificates") {
      sizes.long_history_certificates = int(n);
    } else {
      return usage(("unknown option " + key).c_str());
    }
  }
  if (output.empty() || argc % 2 == 0) return usage("usage: make_practice --output DIR [options]");
  const auto t0 = std::chrono::steady_clock::now();
  auto facts = velmora::bench::make_practice(output, seed, sizes);
  if (!facts) return usage(facts.error().message.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const auto bytes = std::filesystem::file_size(std::filesystem::path(output) / velmora::kDatabaseFileName);
  std::printf(
      "{\"longHistoryPatient\":%lld,\"rareName\":\"%s\",\"patients\":%d,\"prescriptions\":%d,"
      "\"certificates\":%d,\"prescriptionLines\":%lld,\"bytes\":%llu,\"seconds\":%.2f}\n",
      static_cast<long long>(facts->long_history_patient), facts->rare_name.c_str(), sizes.patients,
      sizes.prescriptions, sizes.certificates, static_cast<long long>(facts->prescription_lines),
      static_cast<unsigned long long>(bytes), seconds);
  return 0;
}
