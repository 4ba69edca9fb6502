// The worker threads a compile takes: as many as the processors the process
// may run on, not as many as the machine has.
#include "platform/core/work_pool.h"

#include <sched.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The processors the calling thread may run on.
std::vector<int> AllowedProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cpus;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int i = 0; i < CPU_SETSIZE; ++i)
    if (CPU_ISSET(i, &set)) cpus.push_back(i);
  return cpus;
}

}  // namespace

TEST(WorkPool, AvailableThreadsFollowTheProcessorsAllowed) {
  const std::vector<int> cpus = AllowedProcessors();
  ASSERT_FALSE(cpus.empty());
  EXPECT_EQ(TWorkPool::AvailableThreads(), static_cast<int>(cpus.size()));
  if (cpus.size() < 2) GTEST_SKIP() << "needs two processors to narrow the set";
  // A thread of its own narrows its set, so that the test's own stays.
  for (size_t allowed : {size_t{1}, size_t{2}}) {
    if (allowed >= cpus.size()) continue;
    int seen = 0;
    std::thread narrowed([&] {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (size_t i = 0; i < allowed; ++i) CPU_SET(cpus[i], &set);
      if (sched_setaffinity(0, sizeof set, &set) == 0) seen = TWorkPool::AvailableThreads();
    });
    narrowed.join();
    EXPECT_EQ(seen, static_cast<int>(allowed));
  }
}
