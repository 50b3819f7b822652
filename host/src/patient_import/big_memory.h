// Memory for the import's few large blocks (the list of patients, the text
// storage), taken straight from the kernel and backed by huge pages where the
// system allows: a 100 MiB dump would otherwise cost tens of thousands of page
// faults, which on some machines take longer than reading the dump itself.
#pragma once

#include <cstddef>
#include <new>

namespace velmora {

// At least `bytes` of zeroed memory on its own mapping; aborts when none is left.
void* map_big_block(size_t bytes);
void unmap_big_block(void* block, size_t bytes);

// Blocks below this size come from the ordinary heap.
inline constexpr size_t kBigBlockBytes = 4 << 20;

// A std::allocator stand-in that maps large arrays with map_big_block.
template <class T>
struct BigBlockAllocator {
  using value_type = T;
  BigBlockAllocator() = default;
  template <class U>
  BigBlockAllocator(const BigBlockAllocator<U>&) {}

  T* allocate(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kBigBlockBytes) return static_cast<T*>(::operator new(bytes));
    return static_cast<T*>(map_big_block(bytes));
  }
  void deallocate(T* p, size_t n) {
    const size_t bytes = n * sizeof(T);
    if (bytes < kBigBlockBytes) {
      ::operator delete(p);
    } else {
      unmap_big_block(p, bytes);
    }
  }
  template <class U>
  bool operator==(const BigBlockAllocator<U>&) const {
    return true;
  }
};

}  // namespace velmora
