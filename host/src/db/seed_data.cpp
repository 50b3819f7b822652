// Puts the medication list's bytes into the program's read-only data. The
// build names the file (VELMORA_SEED_JSON_PATH) and rebuilds this unit when it
// changes.
#include <string_view>

#ifndef VELMORA_SEED_JSON_PATH
#error "VELMORA_SEED_JSON_PATH must name the medication list"
#endif

extern "C" const char velmora_seed_begin[];
extern "C" const char velmora_seed_end[];

asm(".section .rodata\n"
    ".global velmora_seed_begin\n"
    ".type velmora_seed_begin, @object\n"
    "velmora_seed_begin:\n"
    ".incbin \"" VELMORA_SEED_JSON_PATH "\"\n"
    ".global velmora_seed_end\n"
    ".type velmora_seed_end, @object\n"
    "velmora_seed_end:\n"
    ".byte 0\n"
    ".previous\n");

namespace velmora {

std::string_view seed_json() {
  return std::string_view(velmora_seed_begin,
                          static_cast<size_t>(velmora_seed_end - velmora_seed_begin));
}

}  // namespace velmora
