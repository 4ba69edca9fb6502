/*
 * The constructor starts the threads, each looping in Run. Submit queues a job under the mutex and
 * wakes one thread. The destructor sets closing_, drops the queue and joins all the threads.
 */
#include "platform/core/work_pool.h"

#include <sched.h>

#include <algorithm>
#include <utility>

TWorkPool::TWorkPool(int threads) {
  const int n = std::max(threads, 1);
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
}

TWorkPool::~TWorkPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void TWorkPool::Submit(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

int TWorkPool::AvailableThreads() {
  // The processors the process may run on (taskset, a container's share),
  // which may be fewer than the machine has.
  cpu_set_t set;
  CPU_ZERO(&set);
  // The machine's processor count is used only when the affinity query fails.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void TWorkPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !jobs_.empty(); });
      // closing_ is checked before the queue, so once the destructor has begun, no thread starts
      // another job.
      if (closing_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job();
  }
}
