// What the harnesses use to state a property: a failed check names its line
// and condition and aborts, which the fuzzer records as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

#define check(ok)                                                          \
  do {                                                                     \
    if (!(ok)) {                                                           \
      std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #ok); \
      std::abort();                                                        \
    }                                                                      \
  } while (0)
