#include "auth/unrecorded_changes.h"

#include <map>
#include <mutex>
#include <string>

#include "auth/utc_timestamp.h"

namespace velmora {
namespace {

struct Kept {
  AuthRecord basis;  // the record on file when the write failed
  WorkingRecord working;
};

std::mutex& kept_mutex() {
  static std::mutex m;
  return m;
}

std::map<std::string, Kept>& kept_by_file() {
  static std::map<std::string, Kept> kept;
  return kept;
}

bool later(const Instant& a, const Instant& b) {
  return a.seconds != b.seconds ? a.seconds > b.seconds : a.nanos > b.nanos;
}

// The file changed since the failed write: its record, with a lock of ours
// that still runs and ends later than its own.
WorkingRecord merged(const std::optional<AuthRecord>& on_file, const WorkingRecord& kept,
                     const WallTime& now) {
  WorkingRecord w{on_file, on_file};
  const std::optional<Instant> our_lock =
      kept.record->locked_until ? parse_rfc3339(*kept.record->locked_until) : std::nullopt;
  if (!our_lock || !is_before(now, *our_lock)) return w;
  const std::optional<Instant> their_lock =
      on_file->locked_until ? parse_rfc3339(*on_file->locked_until) : std::nullopt;
  if (!their_lock || later(*our_lock, *their_lock)) w.record->locked_until = kept.record->locked_until;
  return w;
}

}  // namespace

WorkingRecord with_unrecorded_changes(const std::filesystem::path& file,
                                      const std::optional<AuthRecord>& on_file,
                                      const WallTime& now) {
  const std::lock_guard<std::mutex> guard(kept_mutex());
  auto& kept = kept_by_file();
  const auto it = kept.find(file.string());
  if (it == kept.end()) return WorkingRecord{on_file, on_file};
  if (!on_file) {
    // The file was removed by hand, and the protection with it.
    kept.erase(it);
    return WorkingRecord{};
  }
  if (*on_file == it->second.basis) {
    WorkingRecord w = it->second.working;
    w.on_file = on_file;
    return w;
  }
  return merged(on_file, it->second.working, now);
}

void keep_unrecorded_changes(const std::filesystem::path& file, const WorkingRecord& working) {
  const std::lock_guard<std::mutex> guard(kept_mutex());
  kept_by_file()[file.string()] = Kept{*working.on_file, working};
}

void forget_unrecorded_changes(const std::filesystem::path& file) {
  const std::lock_guard<std::mutex> guard(kept_mutex());
  kept_by_file().erase(file.string());
}

}  // namespace velmora
