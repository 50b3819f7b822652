// A small open-addressing hash map for the import's lookups, which hold one
// entry per patient of a dump that may have half a million of them: one flat
// array sized to the entries instead of one allocation per entry.
//
// Keys are copied by value; a text key is a view whose bytes must outlive the
// map. Text keys are never empty and integer keys never the smallest int64:
// those values mark free slots. Entries are never removed.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "patient_import/big_memory.h"

namespace velmora {

template <class Key>
struct FlatKey;

template <>
struct FlatKey<std::string_view> {
  static std::string_view free_slot() { return {}; }
  static bool is_free(std::string_view k) { return k.data() == nullptr; }
};

template <>
struct FlatKey<int64_t> {
  static int64_t free_slot() { return std::numeric_limits<int64_t>::min(); }
  static bool is_free(int64_t k) { return k == std::numeric_limits<int64_t>::min(); }
};

template <class Key, class Value>
class FlatMap {
 public:
  // The value under `key`, or null.
  const Value* find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(key); !FlatKey<Key>::is_free(slots_[i].key); i = next(i)) {
      if (slots_[i].key == key) return &slots_[i].value;
    }
    return nullptr;
  }
  Value* find(const Key& key) {
    return const_cast<Value*>(static_cast<const FlatMap*>(this)->find(key));
  }

  // The value under `key`, made from `value` when the key is new; the flag
  // tells whether it was.
  std::pair<Value*, bool> try_emplace(const Key& key, const Value& value) {
    if ((size_ + 1) * 4 > slots_.size() * 3) rehash(slots_.size() * 2 + 64);
    size_t i = home(key);
    for (; !FlatKey<Key>::is_free(slots_[i].key); i = next(i)) {
      if (slots_[i].key == key) return {&slots_[i].value, false};
    }
    slots_[i] = Slot{key, value};
    ++size_;
    return {&slots_[i].value, true};
  }

  bool empty() const { return size_ == 0; }

  // Room for `entries` more entries without growing.
  void reserve(size_t entries) {
    const size_t wanted = (size_ + entries) * 4 / 3 + 64;
    if (wanted > slots_.size()) rehash(wanted);
  }

 private:
  struct Slot {
    Key key = FlatKey<Key>::free_slot();
    Value value{};
  };

  size_t home(const Key& key) const {
    // Spread the bits (identifiers often differ only in their last digits),
    // then map onto the table's size, which need not be a power of two.
    uint64_t h = std::hash<Key>{}(key);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return static_cast<size_t>((static_cast<unsigned __int128>(h) * slots_.size()) >> 64);
  }
  size_t next(size_t i) const { return i + 1 == slots_.size() ? 0 : i + 1; }

  void rehash(size_t count) {
    std::vector<Slot, BigBlockAllocator<Slot>> old = std::move(slots_);
    slots_.assign(count, Slot{});
    for (const Slot& s : old) {
      if (FlatKey<Key>::is_free(s.key)) continue;
      size_t i = home(s.key);
      while (!FlatKey<Key>::is_free(slots_[i].key)) i = next(i);
      slots_[i] = s;
    }
  }

  std::vector<Slot, BigBlockAllocator<Slot>> slots_;
  size_t size_ = 0;
};

}  // namespace velmora
