/*
 * Reads a META refresh tag's raw text into a delay and a target, then runs a TTimer for it.
 * ProcesaMeta re-arms Tmeta with the new delay. On each tick TmetaTimer asks active_. Only when
 * the viewer is active does it disable the timer and hand the stored target to fire_, so an
 * inactive viewer postpones the refresh by whole intervals.
 */
#include "viewer/media/meta_refresh.h"

#include <algorithm>
#include <cctype>

#include "platform/core/text.h"

std::optional<TMetaRefresh> ParseMetaRefresh(const std::string& tag_text) {
  std::string s = LowerCase(tag_text);
  const size_t content = s.find("content");
  if (s.find("refresh") == std::string::npos || content == std::string::npos) return std::nullopt;
  // "content" has 7 letters; +8 also skips the character after it, normally "=". So content="5;
  // url=next.htm" becomes "5; url=next.htm", once the quote is dropped on the next line.
  s = content + 8 <= s.size() ? s.substr(content + 8) : "";
  s.erase(0, std::min(s.size(), s.find_first_not_of(" \"'")));
  size_t sep = s.find(',');
  if (sep == std::string::npos) sep = s.find(';');
  if (sep == std::string::npos) return std::nullopt;

  const std::string delay = trimSpaces(s.substr(0, sep));
  // Nine digits at most keeps std::stoi within int range before the clamp.
  if (delay.empty() || delay.size() > 9 ||
      !std::all_of(delay.begin(), delay.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::nullopt;
  TMetaRefresh refresh;
  refresh.DelaySeconds = std::min(std::stoi(delay), TMetaTimer::kMaxDelaySeconds);

  // The target runs up to its closing quote; a target without a quote is
  // kept whole.
  std::string target = s.substr(sep + 1);
  const size_t quote = target.find_last_of("\"'");
  if (quote != std::string::npos) target.erase(quote);
  target = trimSpaces(target);
  // "url=next.htm" loses "url" here and the "=" on the next line, leaving "next.htm".
  if (target.compare(0, 3, "url") == 0) target.erase(0, 3);
  target.erase(0, std::min(target.size(), target.find_first_not_of("= ")));
  refresh.Target = target;
  return refresh;
}

TMetaTimer::TMetaTimer(std::function<bool()> active, std::function<void(const std::string&)> fire)
    : active_(std::move(active)), fire_(std::move(fire)) {
  Tmeta.SetEnabled(false);
  Tmeta.SetOnTimer([this] { TmetaTimer(); });
}

void TMetaTimer::ProcesaMeta(const std::string& tag_text) {
  const auto refresh = ParseMetaRefresh(tag_text);
  if (!refresh) return;
  target_ = refresh->Target;
  // A delay of 0 moves on at the first chance: a timer of 0 ms never fires.
  Tmeta.SetEnabled(false);
  // The clamp to a day keeps 86400 * 1000 within int.
  Tmeta.SetInterval(std::max(1, refresh->DelaySeconds * 1000));
  Tmeta.SetEnabled(true);
}

void TMetaTimer::Disarm() { Tmeta.SetEnabled(false); }

void TMetaTimer::TmetaTimer() {
  if (!active_()) return;  // tries again at the next interval
  Tmeta.SetEnabled(false);
  fire_(target_);
}
