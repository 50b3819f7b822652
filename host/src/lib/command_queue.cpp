#include "lib/command_queue.h"

#include <future>
#include <memory>
#include <utility>

namespace velmora {

CommandQueue::CommandQueue(PostToMain post_to_main)
    : post_to_main_(std::move(post_to_main)), worker_([this] { serve(); }) {}

CommandQueue::~CommandQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_one();
  worker_.join();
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
// must not start before this one has ended.
void CommandQueue::run_on_main(Entry& entry) {
  std::promise<void> ended;
  std::future<void> done = ended.get_future();
  post_to_main_([&entry, &ended] {
    entry.deliver(entry.work());
    ended.set_value();
  });
  done.wait();
}

}  // namespace velmora
