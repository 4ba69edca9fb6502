// Fuzzes the reading of a META tag's text for a refresh, and what the
// viewer then does with its target. The input is the raw tag text as the
// tokenizer hands it over. A refresh has a delay within a day and a target
// drawn from the tag; carried out, it only loads a page or moves back or
// forward: it never closes, prints, opens, runs, dials or changes anything
// else, whatever its target says.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "viewer/links/link_dispatcher.h"
#include "viewer/media/meta_refresh.h"

namespace {

bool HasUpper(const std::string& s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

bool Contains(const std::string& text, const std::string& part) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.find(part) != std::string::npos;
}

// A window that takes note of what the dispatcher asks and aborts on
// anything a refresh must never do.
class RefreshOnlyHost : public ILinkHost {
 public:
  TUntrustedPublication& Publication() override { std::abort(); }
  const TPublicationOptions& Options() const override { std::abort(); }
  std::string CurrentDir() const override { return ""; }
  void EmptyImageCache() override { std::abort(); }
  void ShowStatus(const std::string&) override { std::abort(); }
  void HidePopup() override { std::abort(); }
  void ShowPopup(const std::string&, int) override { std::abort(); }
  void ZoomPicture(const std::string&, bool) override { std::abort(); }
  void PlaySound(const std::string&) override { std::abort(); }
  void StopSoundUnlessPersistent() override { std::abort(); }
  void OpenPublicationFile(const std::string&) override { std::abort(); }
  void ShowVideo(const std::string&) override { std::abort(); }
  void SubmiteHREF(const std::string&, const std::string&, const std::string&) override { std::abort(); }
  bool MayStart(const TProgramCheck&) override { std::abort(); }
  void LoadPage(const std::string& name) override { loaded = name; }
  void CloseApplication() override { std::abort(); }
  void PrintPage() override { std::abort(); }
  void OpenAnother() override { std::abort(); }
  void FontSize(const std::string&) override { std::abort(); }
  void FindInPage() override { std::abort(); }
  void FindAll() override { std::abort(); }
  void Back() override { ++moves; }
  void Forward() override { ++moves; }
  void About() override { std::abort(); }

  std::string loaded;
  int moves = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const std::string tag(reinterpret_cast<const char*>(data), size);
  const auto refresh = ParseMetaRefresh(tag);
  if (!refresh) return 0;
  // Only a tag that speaks of a refresh and its content is one.
  if (!Contains(tag, "refresh") || !Contains(tag, "content")) std::abort();
  if (refresh->DelaySeconds < 0 || refresh->DelaySeconds > TMetaTimer::kMaxDelaySeconds) std::abort();
  // The target is a lower-cased part of the tag, without the blanks and
  // "=" that lead into it.
  const std::string& target = refresh->Target;
  if (target.size() >= tag.size() || HasUpper(target)) std::abort();
  if (!target.empty() && (target[0] == ' ' || target[0] == '=' || target.back() == ' ')) std::abort();

  RefreshOnlyHost host;
  TLinkDispatcher dispatcher(host);
  dispatcher.MetaTarget(target);
  if (host.moves + (host.loaded.empty() ? 0 : 1) > 1) std::abort();
  if (host.moves == 1 && target != "back" && target != "forward") std::abort();
  if (!host.loaded.empty() && host.loaded != target) std::abort();
  return 0;
}
