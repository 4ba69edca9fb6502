/*
 * Routes each TTimer's start and stop through a replaceable clock: by default a Qt clock that
 * keeps one QTimer per running timer, or a ManualTimerClock that installs itself while it lives
 * and fires due timers only when advanced. A TTimer recomputes its state in Update after each
 * change, stopping on the clock it ran on and starting on the current clock only when enabled,
 * given a positive interval and a handler. Clocks call Fire; a manual clock being destroyed calls
 * ClockGone so its timers forget it.
 */
#include "platform/gui/timer.h"

#include <algorithm>
#include <map>
#include <memory>

#include <QTimer>

namespace {

class QtTimerClock : public TimerClock {
 public:
  void Start(TTimer* timer, int interval_ms) override {
    // The first start inserts an empty entry and makes its QTimer; a later start reuses it, and
    // QTimer::start restarts the count.
    auto& q = timers_[timer];
    if (!q) {
      q = std::make_unique<QTimer>();
      QObject::connect(q.get(), &QTimer::timeout, [timer] { timer->Fire(); });
    }
    q->start(interval_ms);
  }
  // A timer may be stopped (or its owner destroyed) from its own handler,
  // while the QTimer is still delivering its signal: delete it later.
  void Stop(TTimer* timer) override {
    auto it = timers_.find(timer);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second.release()->deleteLater();
    timers_.erase(it);
  }

 private:
  std::map<TTimer*, std::unique_ptr<QTimer>> timers_;
};

QtTimerClock& QtClock() {
  static QtTimerClock clock;
  return clock;
}

TimerClock* g_clock = nullptr;

}  // namespace

TimerClock& CurrentTimerClock() { return g_clock ? *g_clock : QtClock(); }
void SetTimerClock(TimerClock* clock) { g_clock = clock; }

ManualTimerClock::ManualTimerClock() { SetTimerClock(this); }
ManualTimerClock::~ManualTimerClock() {
  if (g_clock == this) SetTimerClock(nullptr);
  // Each timer still registered is told the clock is gone, so its destructor does not call Stop on
  // this clock.
  std::vector<Entry> left = std::move(entries_);
  for (const Entry& e : left) e.timer->ClockGone();
}

void ManualTimerClock::Start(TTimer* timer, int interval_ms) {
  // Stopping first keeps one entry per timer; due counts from now_: at now_ 500 with interval 200,
  // due is 700.
  Stop(timer);
  entries_.push_back({timer, interval_ms, now_ + interval_ms});
}

void ManualTimerClock::Stop(TTimer* timer) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [timer](const Entry& e) { return e.timer == timer; }),
                 entries_.end());
}

void ManualTimerClock::Advance(int ms) {
  int64_t target = now_ + ms;
  while (true) {
    auto next = std::min_element(entries_.begin(), entries_.end(),
                                 [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (next == entries_.end() || next->due > target) break;
    now_ = next->due;
    // Rescheduled before firing: due 700, interval 200, Advance to 1000 fires at 700 and again at
    // 900.
    next->due += next->interval;
    // Kept apart because Fire may change entries_ and leave next invalid.
    TTimer* t = next->timer;
    t->Fire();  // may start, stop or destroy timers: the loop looks again
  }
  now_ = target;
}

TTimer::TTimer() = default;

TTimer::~TTimer() {
  if (running_ && clock_) clock_->Stop(this);
}

void TTimer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Update();
}

void TTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Update();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
  on_timer_ = std::move(handler);
  Update();
}

void TTimer::Update() {
  if (running_ && clock_) clock_->Stop(this);
  running_ = false;
  if (enabled_ && interval_ > 0 && on_timer_) {
    // The clock is chosen at each start, so a timer moves to a newly installed clock on its next
    // change.
    clock_ = &CurrentTimerClock();
    clock_->Start(this, interval_);
    running_ = true;
  }
}

void TTimer::ClockGone() {
  running_ = false;
  clock_ = nullptr;
}

void TTimer::Fire() {
  if (running_ && on_timer_) {
    auto handler = on_timer_;  // the handler may replace itself
    handler();
  }
}
