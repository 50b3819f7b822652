// Commands served one at a time, in the order they arrive, away from the
// window's main loop.
//
// One worker thread takes the entries in arrival order. An entry runs either
// on the worker or, for work that must touch the window, on the main loop
// while the worker waits for it; so each entry starts only once every earlier
// one has ended, wherever it ran, and sees all of their effects. Each entry's
// answer is handed back on the main loop, in the same order. No GTK here: the
// main loop is reached only through `post_to_main`.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "lib/command_row.h"

namespace velmora {

class CommandQueue {
 public:
  using Task = std::function<void()>;
  // Runs a task later on the main loop; callable from any thread. Tasks run
  // in the order they were posted.
  using PostToMain = std::function<void(Task)>;

  enum class Where { worker, main_loop };

  explicit CommandQueue(PostToMain post_to_main);
  // Stops the worker (see stop).
  ~CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // Queues `work` behind every earlier entry; it runs on the worker or on the
  // main loop as `where` says, and `deliver` then gets its answer on the main
  // loop. `work` is destroyed before `deliver` runs, so what both share is
  // released on the main loop.
  void push(Where where, std::function<Answer()> work, std::function<void(Answer)> deliver);

  // Lets the entry the worker runs end, drops every entry not yet started
  // (and any pushed later) unanswered, and returns once the worker has ended.
  // Meant for the end of the process, when the main loop no longer runs: an
  // entry still waiting for the loop is dropped rather than waited for, and
  // the answers not yet delivered stay undelivered. Any thread but the
  // worker's; later calls do nothing.
  void stop();

 private:
  // One entry's turn on the main loop, shared by the worker that waits for
  // it and the task posted to the loop.
  struct MainTurn {
    std::mutex mutex;
    std::condition_variable ended_cv;
    bool ended = false;
    bool dropped = false;  // the queue stopped before the loop ran it
  };

  struct Entry {
    Where where;
    std::function<Answer()> work;
    std::function<void(Answer)> deliver;
  };

  void serve();
  void run_on_main(Entry& entry);

  PostToMain post_to_main_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Entry> entries_;
  bool stopping_ = false;
  std::shared_ptr<MainTurn> main_turn_;  // the turn the worker waits for, if any
  std::thread worker_;
};

}  // namespace velmora
