#include "engine/document/text_measure.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include <QFontMetricsF>

#include "platform/gui/ansi.h"

namespace {

using Key = std::tuple<std::string, int, unsigned>;
using Table = std::array<float, 256>;
constexpr size_t kMaxTables = 256;

// Layout runs on the GUI thread only; each thread that measures keeps its
// own tables all the same.
std::map<Key, std::unique_ptr<Table>>& Tables() {
  thread_local std::map<Key, std::unique_ptr<Table>> tables;
  return tables;
}

}  // namespace

const float* CharAdvances(const TFont& font) {
  Key key{font.Name(), font.Height(), font.Style()};
  auto& tables = Tables();
  auto it = tables.find(key);
  if (it != tables.end()) return it->second->data();
  // Documents can name any number of faces and sizes: the tables are
  // dropped and made again rather than kept without bound. A pointer handed
  // out stays valid until the next call.
  if (tables.size() >= kMaxTables) tables.clear();
  auto table = std::make_unique<Table>();
  QFontMetricsF metrics(font.ToQFont());
  for (int c = 0; c < 256; ++c) {
    char16_t u = AnsiToUnicode(static_cast<unsigned char>(c));
    // Control characters (and the markers among them) take no room.
    (*table)[static_cast<size_t>(c)] =
        (c < 32) ? 0.0f : static_cast<float>(metrics.horizontalAdvance(QChar(u)));
  }
  const float* result = table->data();
  tables.emplace(std::move(key), std::move(table));
  return result;
}

int MeasureRun(const TFont& font, const char* p, int n) {
  if (n <= 0) return 0;
  const float* adv = CharAdvances(font);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += adv[static_cast<unsigned char>(p[i])];
  return static_cast<int>(std::ceil(sum - 1e-4));
}

double RunAdvance(const TFont& font, const char* p, int n) {
  if (n <= 0) return 0;
  const float* adv = CharAdvances(font);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += adv[static_cast<unsigned char>(p[i])];
  return sum;
}
