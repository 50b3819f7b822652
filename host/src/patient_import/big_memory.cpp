#include "patient_import/big_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace velmora {
namespace {

constexpr size_t kHugePage = 2 << 20;

size_t rounded(size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* map_big_block(size_t bytes) {
  const size_t size = rounded(bytes);
  // Map one huge page more than needed and trim, so the block starts on a
  // huge-page boundary; the kernel only backs aligned spans with huge pages.
  void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) std::abort();
  const auto start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(raw, aligned - start);
  const uintptr_t end = start + size + kHugePage;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - aligned - size);
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(aligned);
}

void unmap_big_block(void* block, size_t bytes) { munmap(block, rounded(bytes)); }

}  // namespace velmora
