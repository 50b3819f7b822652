#include "lib/command_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using Where = CommandQueue::Where;

// Stands in for the window's main loop: tasks posted from any thread run on
// the test's own thread, in order, while it pumps.
class FakeMainLoop {
 public:
  void post(CommandQueue::Task task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
  }

  // Runs posted tasks until `done` holds.
  template <class Done>
  void run_until(Done done) {
    while (!done()) {
      CommandQueue::Task task;
      {
        std::unique_lock lock(mutex_);
        posted_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<CommandQueue::Task> tasks_;
};

// What happened, in order, from whichever thread.
class Log {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

TEST(CommandQueue, RunsEntriesOneAtATimeInArrivalOrderWhereverTheyRun) {
  FakeMainLoop loop;
  Log log;
  const std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<int> running = 0;
  std::atomic<int> answered = 0;
  {
    CommandQueue queue([&loop](CommandQueue::Task t) { loop.post(std::move(t)); });
    const Where order[] = {Where::worker, Where::worker, Where::main_loop, Where::worker,
                           Where::main_loop, Where::main_loop, Where::worker};
    int n = 0;
    for (Where where : order) {
      const std::string name = std::to_string(++n);
      queue.push(
          where,
          [&, name, where]() -> Answer {
            if (running.fetch_add(1) != 0) log.add("overlap at " + name);
            const bool on_main = std::this_thread::get_id() == main_thread;
            if (on_main != (where == Where::main_loop)) log.add("wrong thread for " + name);
            log.add("run " + name);
            // Gives a later entry every chance to start too early.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            running.fetch_sub(1);
            return name;
          },
          [&, name](Answer answer) {
            if (std::this_thread::get_id() != main_thread) log.add("answer off the main loop");
            log.add("answer " + *answer);
            answered.fetch_add(1);
          });
    }
    loop.run_until([&] { return answered == n; });
  }
  std::vector<std::string> expected;
  for (int i = 1; i <= 7; ++i) {
    expected.push_back("run " + std::to_string(i));
  }
  // Answers come in order too; an answer may overtake the next entry's run,
  // never an earlier answer.
  std::vector<std::string> runs, answers;
  for (const std::string& line : log.lines()) {
    (line.starts_with("answer ") ? answers : runs).push_back(line);
  }
  EXPECT_EQ(runs, expected);
  for (std::string& line : expected) line.replace(0, 3, "answer");
  EXPECT_EQ(answers, expected);
}

TEST(CommandQueue, TheMainLoopServesOtherWorkWhileALongEntryRuns) {
  FakeMainLoop loop;
  std::mutex gate_mutex;
  std::condition_variable gate_opened;
  bool gate = false;
  bool long_answered = false;
  bool other_work_done = false;
  CommandQueue queue([&loop](CommandQueue::Task t) { loop.post(std::move(t)); });
  queue.push(
      Where::worker,
      [&]() -> Answer {
        std::unique_lock lock(gate_mutex);
        gate_opened.wait(lock, [&] { return gate; });
        return std::string("long");
      },
      [&](Answer) { long_answered = true; });
  // The long entry holds the worker until the main loop itself opens the gate:
  // this only ends if the main loop runs meanwhile.
  loop.post([&] {
    other_work_done = true;
    {
      std::lock_guard lock(gate_mutex);
      gate = true;
    }
    gate_opened.notify_one();
  });
  loop.run_until([&] { return long_answered; });
  EXPECT_TRUE(other_work_done);
}

// The request an entry answers belongs to the main loop: what the work and the
// answer share must not be released on the worker.
TEST(CommandQueue, WhatTheWorkAndTheAnswerShareIsReleasedOnTheMainLoop) {
  FakeMainLoop loop;
  const std::thread::id main_thread = std::this_thread::get_id();
  std::atomic<int> released_off_main = 0;
  std::atomic<int> answered = 0;
  struct Owned {
    std::thread::id main;
    std::atomic<int>* off_main;
    ~Owned() {
      if (std::this_thread::get_id() != main) off_main->fetch_add(1);
    }
  };
  {
    CommandQueue queue([&loop](CommandQueue::Task t) { loop.post(std::move(t)); });
    for (int i = 0; i < 50; ++i) {
      auto owned = std::make_shared<Owned>(Owned{main_thread, &released_off_main});
      queue.push(
          Where::worker, [owned]() -> Answer { return std::string("x"); },
          [owned, &answered](Answer) { answered.fetch_add(1); });
    }
    loop.run_until([&] { return answered == 50; });
  }
  EXPECT_EQ(released_off_main, 0);
}

// At the end of the process the entry that runs finishes (a write it makes is
// whole), and nothing queued behind it starts.
TEST(CommandQueue, StoppingLetsTheRunningEntryEndAndDropsTheRest) {
  FakeMainLoop loop;
  std::mutex gate_mutex;
  std::condition_variable gate_cv;
  bool started = false;
  std::atomic<bool> finished = false;
  std::atomic<int> later_runs = 0;
  CommandQueue queue([&loop](CommandQueue::Task t) { loop.post(std::move(t)); });
  queue.push(
      Where::worker,
      [&]() -> Answer {
        {
          std::lock_guard lock(gate_mutex);
          started = true;
        }
        gate_cv.notify_one();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
        return std::string("long");
      },
      [](Answer) {});
  for (Where where : {Where::worker, Where::main_loop}) {
    queue.push(
        where, [&]() -> Answer {
          later_runs.fetch_add(1);
          return std::string("later");
        },
        [](Answer) {});
  }
  {
    std::unique_lock lock(gate_mutex);
    gate_cv.wait(lock, [&] { return started; });
  }
  queue.stop();
  EXPECT_TRUE(finished);
  EXPECT_EQ(later_runs, 0);
  queue.push(Where::worker, [&]() -> Answer { later_runs.fetch_add(1); return std::string(); },
             [](Answer) {});
  queue.stop();
  EXPECT_EQ(later_runs, 0);
}

// An entry of the main loop's own waits for a loop that has ended: the stop
// does not wait for it, and it never runs.
TEST(CommandQueue, StoppingDoesNotWaitForAMainLoopThatNoLongerRuns) {
  FakeMainLoop loop;  // never pumped
  std::atomic<bool> waiting = false;
  std::atomic<int> runs = 0;
  CommandQueue queue([&](CommandQueue::Task t) {
    loop.post(std::move(t));
    waiting = true;
  });
  queue.push(Where::main_loop, [&]() -> Answer { runs.fetch_add(1); return std::string(); },
             [](Answer) {});
  while (!waiting) std::this_thread::yield();
  queue.stop();
  loop.run_until([] { return true; });
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace velmora
