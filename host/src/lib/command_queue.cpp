#include "lib/command_queue.h"

#include <memory>
#include <utility>

namespace velmora {

CommandQueue::CommandQueue(PostToMain post_to_main)
    : post_to_main_(std::move(post_to_main)), worker_([this] { serve(); }) {}

CommandQueue::~CommandQueue() { stop(); }

void CommandQueue::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    if (main_turn_) {
      std::lock_guard turn_lock(main_turn_->mutex);
      main_turn_->dropped = true;
      main_turn_->ended_cv.notify_all();
    }
  }
  arrived_.notify_one();
  if (worker_.joinable()) worker_.join();
}

void CommandQueue::push(Where where, std::function<Answer()> work,
                        std::function<void(Answer)> deliver) {
  {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{where, std::move(work), std::move(deliver)});
  }
  arrived_.notify_one();
}

void CommandQueue::serve() {
  for (;;) {
    Entry entry;
    {
      std::unique_lock lock(mutex_);
      arrived_.wait(lock, [this] { return stopping_ || !entries_.empty(); });
      if (stopping_) return;
      entry = std::move(entries_.front());
      entries_.pop_front();
    }
    if (entry.where == Where::main_loop) {
      run_on_main(entry);
      continue;
    }
    auto answer = std::make_shared<Answer>(entry.work());
    // What the work held is let go here, before the answer is posted: the
    // last reference to what the request owns is then always dropped on the
    // main loop.
    entry.work = nullptr;
    post_to_main_([deliver = std::move(entry.deliver), answer] { deliver(std::move(*answer)); });
  }
}

// The worker waits until the entry has run and been answered: the next entry
// must not start before this one has ended. The posted task owns the entry,
// so it never reaches into the worker's stack, even when run after a stop.
void CommandQueue::run_on_main(Entry& entry) {
  auto turn = std::make_shared<MainTurn>();
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    main_turn_ = turn;
  }
  post_to_main_([turn, work = std::move(entry.work), deliver = std::move(entry.deliver)]() mutable {
    {
      std::lock_guard lock(turn->mutex);
      if (turn->dropped) return;
    }
    Answer answer = work();
    work = nullptr;
    deliver(std::move(answer));
    {
      std::lock_guard lock(turn->mutex);
      turn->ended = true;
    }
    turn->ended_cv.notify_all();
  });
  {
    std::unique_lock lock(turn->mutex);
    turn->ended_cv.wait(lock, [&] { return turn->ended || turn->dropped; });
  }
  std::lock_guard lock(mutex_);
  main_turn_.reset();
}

}  // namespace velmora
