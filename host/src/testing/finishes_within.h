// A guard for tests of calls that once blocked forever (an open() on a FIFO, a
// read of /dev/zero): the test fails instead of hanging.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace velmora::testing {

// Runs `f` on a thread of its own and gives its result, or std::nullopt when
// it has not returned within `seconds`. The thread is then left to run:
// nothing can stop a call blocked in the kernel. `f` must own what it uses.
template <class F>
auto finishes_within(int seconds, F f) -> std::optional<decltype(f())> {
  using Value = decltype(f());
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Value> value;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, f = std::move(f)]() mutable {
    Value value = f();
    const std::lock_guard<std::mutex> guard(shared->mutex);
    shared->value.emplace(std::move(value));
    shared->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(shared->mutex);
  shared->done.wait_for(lock, std::chrono::seconds(seconds), [&] { return shared->value.has_value(); });
  return std::move(shared->value);
}

}  // namespace velmora::testing
