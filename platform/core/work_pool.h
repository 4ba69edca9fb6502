// TWorkPool: a few threads that run the jobs given to them, first given
// first started, for work that is cut into independent pieces (coding the
// members of an archive). A job must touch nothing that another thread uses
// meanwhile: it works on what it was given and hands its result back itself
// (a promise, a slot of its own).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TWorkPool {
 public:
  // threads below 1 count as 1.
  explicit TWorkPool(int threads);
  // Drops the jobs that have not started and waits for the running ones.
  ~TWorkPool();
  TWorkPool(const TWorkPool&) = delete;
  TWorkPool& operator=(const TWorkPool&) = delete;

  void Submit(std::function<void()> job);
  int Threads() const { return static_cast<int>(threads_.size()); }

  // The threads the process may run at once: the processors it may run on
  // (its affinity, which a machine's share or taskset narrows), at least 1.
  static int AvailableThreads();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};
