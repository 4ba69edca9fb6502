// Window timers with the framework's rules: a timer fires OnTimer every
// Interval milliseconds while it is Enabled; an Interval of 0 never fires;
// changing Interval or Enabled starts the count again; disabling stops it.
// Timers run on a clock: the Qt event loop normally, or a manual clock that
// tests advance by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class TTimer;

class TimerClock {
 public:
  virtual ~TimerClock() = default;
  // (Re)starts the timer's count of interval_ms (> 0).
  virtual void Start(TTimer* timer, int interval_ms) = 0;
  virtual void Stop(TTimer* timer) = 0;
};

// The clock new and restarted timers use; nullptr restores the Qt clock.
TimerClock& CurrentTimerClock();
void SetTimerClock(TimerClock* clock);

// A clock that only moves when Advance is called; installs itself for its
// lifetime.
class ManualTimerClock : public TimerClock {
 public:
  ManualTimerClock();
  ~ManualTimerClock() override;
  void Start(TTimer* timer, int interval_ms) override;
  void Stop(TTimer* timer) override;
  // Moves time forward, firing every due timer in time order (a timer that
  // is due several times fires several times).
  void Advance(int ms);
  int64_t Now() const { return now_; }

 private:
  struct Entry {
    TTimer* timer;
    int interval;
    int64_t due;
  };
  std::vector<Entry> entries_;
  int64_t now_ = 0;
};

class TTimer {
 public:
  TTimer();
  ~TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  // The handler; setting it (re)starts the timer when it can run.
  void SetOnTimer(std::function<void()> handler);
  bool Running() const { return running_; }

  // Called by the clock.
  void Fire();
  // Called by a clock that goes away while the timer runs on it: the timer
  // stops and is started on the current clock by its next change.
  void ClockGone();

 private:
  void Update();
  std::function<void()> on_timer_;
  bool enabled_ = true;
  int interval_ = 1000;
  bool running_ = false;
  TimerClock* clock_ = nullptr;
};
