/*
 * Guards the shared connection's mutex and records its holder, so that a thread taking it twice
 * aborts.
 */
#include "db/db_state.h"

#include <cstdio>
#include <cstdlib>

namespace velmora {

DbLock::DbLock(DbState& state) : state_(state) {
  if (state_.holder == std::this_thread::get_id()) {
    std::fputs("lock_db taken twice by the same thread\n", stderr);
    std::abort();
  }
  state_.mutex.lock();
  state_.holder = std::this_thread::get_id();
}

DbLock::~DbLock() {
  // Cleared while still locked: after the unlock, another thread may already have written its own
  // id.
  state_.holder = std::thread::id();
  state_.mutex.unlock();
}

}  // namespace velmora
