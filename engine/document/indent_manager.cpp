#include "engine/document/indent_manager.h"

#include <algorithm>

namespace {
IndentRec* NewRec(int x, int yt, int yb, int lev) {
  auto* r = new IndentRec;
  r->X = x;
  r->YT = yt;
  r->YB = yb;
  r->Lev = lev;
  return r;
}
}  // namespace

void IndentManagerBasic::Clear() {
  L.Clear();
  R.Clear();
}

void IndentManagerBasic::Reset(int left, int right) {
  LfEdge = left;
  RtEdge = right;
  CurrentLevel = 0;
}

void IndentManagerBasic::UpdateTable(int y, int width, int justify, int height) {
  if (justify == 1)
    L.Add(NewRec(LeftIndent(y) + width - LfEdge, y, y + height, 0));
  else if (justify == 3)
    R.Add(NewRec(RightSide(y) - RtEdge - width, y, y + height, 0));
}

int IndentManagerBasic::LeftIndent(int y) const {
  int x = 0;
  for (const auto& r : L)
    if (r->YT <= y && y < r->YB) x = std::max(x, r->X);
  return LfEdge + x;
}

int IndentManagerBasic::RightSide(int y) const {
  int x = 0;
  for (const auto& r : R)
    if (r->YT <= y && y < r->YB) x = std::min(x, r->X);
  return RtEdge + x;
}

int IndentManagerBasic::ImageBottom() const {
  int bottom = 0;
  for (const auto* side : {&L, &R})
    for (const auto& r : *side)
      if (r->Lev == 0) bottom = std::max(bottom, r->YB);
  return bottom;
}

void IndentManagerBasic::GetClearY(int& cl, int& cr) const {
  auto lowest = [](const TFreeList<IndentRec>& side) {
    int y = -1;
    for (const auto& r : side)
      if (r->Lev == 0) y = std::max(y, r->YB);
    return y;
  };
  cl = 1 + lowest(L);
  cr = 1 + lowest(R);
}

int IndentManagerBasic::GetLevelClear() const {
  int a = 0;
  for (const auto& r : L)
    if (r->Lev == CurrentLevel) a = r->X;
  int y = -1;
  for (const auto& r : L)
    if (r->X > a) y = std::max(y, r->YB);
  return y < 0 ? 0 : 1 + y;
}

int IndentManagerBasic::SetLevel(int y, int level) {
  level = std::clamp(level, 0, MaxLevel);
  if (level > CurrentLevel) {
    for (int lev = CurrentLevel + 1; lev <= level; ++lev)
      L.Add(NewRec(LeftIndent(y) - LfEdge + LevelIndent, y, OpenEnd, lev));
  } else if (level < CurrentLevel) {
    for (const auto& r : L) {
      if (r->Lev > level) {
        r->YB = y - 1;
        r->Lev = 0;
      }
    }
  }
  CurrentLevel = level;
  return level;
}
