/*
 * Keeps one process-wide quit flag: RequestQuit sets it, and long work calls StopIfQuitRequested,
 * which turns it into EQuitRequested.
 */
#include "platform/core/quit_request.h"

#include <atomic>

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> quit_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

// Relaxed order is enough, as the flag carries no other data with it.
void RequestQuit() noexcept { quit_requested.store(true, std::memory_order_relaxed); }

bool QuitRequested() noexcept { return quit_requested.load(std::memory_order_relaxed); }

void StopIfQuitRequested() {
  if (QuitRequested()) throw EQuitRequested("The program is ending");
}

void ClearQuitRequest() noexcept { quit_requested.store(false, std::memory_order_relaxed); }
