// The TrueType fonts a publication carries ("*.ttf" members), made usable by
// its pages while the viewer runs. Fonts are added for this process only,
// through the function given to the installer (the program passes the GUI
// layer's AddProcessFont); nothing is written to a font folder. A font whose
// bytes were added before, by this publication or another, is not added
// again, so opening the same publication twice adds its fonts once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TFontInstaller {
 public:
  // Adds font bytes to the process: the font's id, or -1 when the bytes are
  // not a font.
  using TAddFont = std::function<int(const std::string& bytes)>;

  enum class TResult { Added, AlreadyAdded, Failed };

  // A font member larger than this is refused (Failed) without being added.
  static constexpr size_t kMaxFontBytes = size_t{32} << 20;
  // What the viewer shows, in an information box with OK, when a font could
  // not be added; the publication opens on.
  static constexpr const char* kFailedMessage = "Error AddFontResource";

  explicit TFontInstaller(TAddFont add) : add_(std::move(add)) {}

  // Adds the font file bytes of the member (its name as stored in the
  // archive) unless the same bytes were added before.
  TResult InstallFont(const std::string& member, const std::string& bytes);

  // The platform id of the font the member's bytes were added as; -1 when
  // the member was never installed or its bytes were no font.
  int FontId(const std::string& member) const;
  // How many fonts were really added to the process.
  size_t AddedCount() const { return added_.size(); }

 private:
  struct TAdded {
    size_t size;
    size_t hash;
    int id;
  };
  const TAdded* Find(size_t size, size_t hash) const;

  TAddFont add_;
  std::vector<TAdded> added_;
  std::map<std::string, int> by_member_;
};
