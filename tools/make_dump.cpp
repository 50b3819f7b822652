// Writes a generated legacy dump, as pg_dump --column-inserts would:
//   make_dump [--mib N | --rows N] [--rows-per-insert N] [--seed N] [--output FILE]
// The same options always write the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/dump_generator.h"

// Parses flag/value pairs into DumpOptions, builds the whole dump in memory with make_dump, then
// writes it to the named file or to stdout. A summary of patient rows and bytes goes to stderr.
// Usage errors exit with 2, and open or short-write failures exit with 1.
int main(int argc, char** argv) {
  velmora::dumpgen::DumpOptions options;
  const char* output = nullptr;
  for (int i = 1; i < argc; ++i) {
    // Every flag takes a value, so a flag in the last position exits before it is matched.
    const bool has_value = i + 1 < argc;
    if (!has_value) {
      std::fprintf(stderr, "%s needs a value\n", argv[i]);
      return 2;
    }
    // Pre-increment skips the value, leaving the flag name at argv[i - 1].
    const char* value = argv[++i];
    if (std::strcmp(argv[i - 1], "--mib") == 0) {
      // Fractions are allowed: 1.5 gives 1.5 * 1048576 = 1572864 target bytes.
      options.target_bytes = static_cast<uint64_t>(std::strtod(value, nullptr) * 1024 * 1024);
    } else if (std::strcmp(argv[i - 1], "--rows") == 0) {
      options.rows = std::strtoll(value, nullptr, 10);
    } else if (std::strcmp(argv[i - 1], "--rows-per-insert") == 0) {
      options.rows_per_insert = std::atoi(value);
    } else if (std::strcmp(argv[i - 1], "--seed") == 0) {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (std::strcmp(argv[i - 1], "--output") == 0) {
      output = value;
    } else {
      std::fprintf(stderr,
                   "usage: make_dump [--mib N | --rows N] [--rows-per-insert N] [--seed N] "
                   "[--output FILE]\n");
      return 2;
    }
  }
  const auto dump = velmora::dumpgen::make_dump(options);
  // Binary mode writes the bytes unchanged.
  FILE* out = output ? std::fopen(output, "wb") : stdout;
  if (!out) {
    std::perror(output);
    return 1;
  }
  const bool written = std::fwrite(dump.text.data(), 1, dump.text.size(), out) == dump.text.size();
  if (output) std::fclose(out);
  // The summary goes to stderr, so stdout carries only the dump.
  std::fprintf(stderr, "%lld patient rows, %zu bytes\n", static_cast<long long>(dump.patient_rows),
               dump.text.size());
  // A short write still reports the summary but exits with 1.
  return written ? 0 : 1;
}
