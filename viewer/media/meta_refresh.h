// A page's META refresh: after a delay the viewer moves on to another page
// or carries out a command word. The timer only fires while the viewer is
// the active application; any navigation disarms it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/gui/timer.h"

struct TMetaRefresh {
  int DelaySeconds = 0;
  std::string Target;  // a page name or a command word
};

// Reads the raw text of a META tag. Nothing when the tag is not a refresh,
// has no delay separator, or its delay is not a whole number (such a tag is
// ignored rather than stopping the page). Delays are clamped to a day.
std::optional<TMetaRefresh> ParseMetaRefresh(const std::string& tag_text);

class TMetaTimer {
 public:
  static constexpr int kMaxDelaySeconds = 24 * 60 * 60;

  // active: whether the viewer is the active application now.
  // fire: carries out the target (loads it, or runs the command word).
  TMetaTimer(std::function<bool()> active, std::function<void(const std::string&)> fire);

  // ProcesaMeta: arms the timer for a page's refresh tag.
  void ProcesaMeta(const std::string& tag_text);
  // Home, Back, Forward, opening, page requests and the start of processing.
  void Disarm();
  bool Armed() const { return Tmeta.Enabled(); }
  const std::string& Target() const { return target_; }

  TTimer Tmeta;

 private:
  void TmetaTimer();
  std::function<bool()> active_;
  std::function<void(const std::string&)> fire_;
  std::string target_;
};
