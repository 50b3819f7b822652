/*
 * Copies texts into chunks that double in size from 64 KiB up to a cap. Chunks of at least
 * `kBigBlockBytes` come from `map_big_block` and the smaller ones from `operator new`. The
 * destructor frees each chunk by that same size rule.
 */
#include "patient_import/legacy_patient.h"

#include <cstring>

namespace velmora {

namespace {
// Chunks grow with the storage, so a large dump takes few, huge-page backed
// blocks while a small one stays small.
constexpr size_t kFirstChunk = 64 * 1024;
constexpr size_t kLargestChunk = 8 << 20;
}  // namespace

// The moved-from arena is left empty, so its destructor frees nothing the new arena now owns.
TextArena::TextArena(TextArena&& other) noexcept
    : chunks_(std::move(other.chunks_)), used_(other.used_), capacity_(other.capacity_),
      current_(other.current_) {
  other.chunks_.clear();
  other.current_ = nullptr;
  other.used_ = other.capacity_ = 0;
}

TextArena::~TextArena() {
  for (const Chunk& c : chunks_) {
    // The same size threshold as in `store`, so each chunk is released the way it was obtained.
    if (c.size >= kBigBlockBytes) {
      unmap_big_block(c.data, c.size);
    } else {
      ::operator delete(c.data);
    }
  }
}

std::string_view TextArena::store(std::string_view text) {
  // An empty text gets an empty view and takes no space.
  if (text.empty()) return {};
  // A text that doesn't fit starts a new chunk, and the rest of the old chunk stays unused. Chunks
  // are never reallocated, so earlier views stay valid.
  if (!current_ || capacity_ - used_ < text.size()) {
    // After a 64 KiB chunk the next is 128 KiB, and from 8 MiB on each new chunk stays at 8 MiB. A
    // larger text doubles the size until it fits: a 20 MiB text after an 8 MiB chunk gets 32 MiB.
    size_t size = capacity_ ? std::min(capacity_ * 2, kLargestChunk) : kFirstChunk;
    while (size < text.size()) size *= 2;
    char* data = static_cast<char*>(size >= kBigBlockBytes ? map_big_block(size)
                                                           : ::operator new(size));
    chunks_.push_back(Chunk{data, size});
    current_ = data;
    capacity_ = size;
    used_ = 0;
  }
  char* at = current_ + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace velmora
