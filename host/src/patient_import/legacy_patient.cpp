#include "patient_import/legacy_patient.h"

#include <cstring>

namespace velmora {

namespace {
constexpr size_t kChunkSize = 256 * 1024;
}

std::string_view TextArena::store(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > kChunkSize / 4) {
    // A large text gets a chunk of its own, so the current chunk keeps its room.
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(text.size()));
    std::memcpy(chunks_.back().get(), text.data(), text.size());
    return {chunks_.back().get(), text.size()};
  }
  if (!current_ || capacity_ - used_ < text.size()) {
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkSize));
    current_ = chunks_.back().get();
    capacity_ = kChunkSize;
    used_ = 0;
  }
  char* at = current_ + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace velmora
