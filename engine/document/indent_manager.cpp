/*
 * Answers where text may start and end at a document Y by taking the extreme X among the records
 * whose [YT, YB) covers that Y. Every record enters the full list L or R and an active vector
 * through AddLeft/AddRight. SetLevel opens level records with an open end, closes them by giving
 * them a bottom and level 0, and raises the watermark; Retire then drops records ending at or
 * above it from the active vectors, and left ones go into the retired_l_ summary. Questions at or
 * past the watermark scan only the active records; GetLevelClear reads the active records plus
 * that summary.
 */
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

// Starts at 0, so with no covering record the left side has no indent.
int MaxX(const std::vector<IndentRec*>& recs, int y) {
  int x = 0;
  for (const IndentRec* r : recs)
    if (r->YT <= y && y < r->YB) x = std::max(x, r->X);
  return x;
}

// Right-side X values are zero or negative offsets from the right edge, so the minimum, starting
// from 0, is the widest intrusion.
int MinX(const std::vector<IndentRec*>& recs, int y) {
  int x = 0;
  for (const IndentRec* r : recs)
    if (r->YT <= y && y < r->YB) x = std::min(x, r->X);
  return x;
}
}  // namespace

// Empties records and summaries; the edges and CurrentLevel are left to Reset.
void IndentManagerBasic::Clear() {
  L.Clear();
  R.Clear();
  active_l_.clear();
  active_r_.clear();
  retired_l_.clear();
  watermark_ = INT_MIN;
  lowest_l_ = lowest_r_ = -1;
  last_box_l_ = -1;
}

void IndentManagerBasic::Reset(int left, int right) {
  LfEdge = left;
  RtEdge = right;
  CurrentLevel = 0;
}

void IndentManagerBasic::AddLeft(IndentRec* rec) {
  rec->Index = L.Add(rec);
  active_l_.push_back(rec);
  if (rec->Lev == 0) {
    lowest_l_ = std::max(lowest_l_, rec->YB);
    last_box_l_ = L.Count() - 1;
  }
}

void IndentManagerBasic::AddRight(IndentRec* rec) {
  rec->Index = R.Add(rec);
  active_r_.push_back(rec);
  if (rec->Lev == 0) lowest_r_ = std::max(lowest_r_, rec->YB);
}

// A left box stacks beside what already covers y: with LfEdge 10 and LeftIndent(y) 30, width 100
// gives X 120, so LeftIndent(y) becomes 130. A right box mirrors this with a negative offset.
void IndentManagerBasic::UpdateTable(int y, int width, int justify, int height) {
  if (justify == 1)
    AddLeft(NewRec(LeftIndent(y) + width - LfEdge, y, y + height, 0));
  else if (justify == 3)
    AddRight(NewRec(RightSide(y) - RtEdge - width, y, y + height, 0));
}

int IndentManagerBasic::LeftIndent(int y) const {
  // A retired record has YB <= watermark <= y, so it cannot cover y and the active records are
  // enough.
  if (y >= watermark_) return LfEdge + MaxX(active_l_, y);
  int x = 0;
  for (const auto& r : L)
    if (r->YT <= y && y < r->YB) x = std::max(x, r->X);
  return LfEdge + x;
}

int IndentManagerBasic::RightSide(int y) const {
  if (y >= watermark_) return RtEdge + MinX(active_r_, y);
  int x = 0;
  for (const auto& r : R)
    if (r->YT <= y && y < r->YB) x = std::min(x, r->X);
  return RtEdge + x;
}

int IndentManagerBasic::ImageBottom() const { return std::max({0, lowest_l_, lowest_r_}); }

void IndentManagerBasic::GetClearY(int& cl, int& cr) const {
  cl = 1 + lowest_l_;
  cr = 1 + lowest_r_;
}

int IndentManagerBasic::GetLevelClear() const {
  // A: the X of the last left record of the current level.
  int a = 0;
  if (CurrentLevel == 0) {
    if (last_box_l_ >= 0) a = L[last_box_l_]->X;
  } else {
    // Records of an open level are open, so they are all active.
    for (auto it = active_l_.rbegin(); it != active_l_.rend(); ++it)
      if ((*it)->Lev == CurrentLevel) {
        a = (*it)->X;
        break;
      }
  }
  // Any left record further right than A that reaches lower pushes the level's end down.
  int y = -1;
  for (const IndentRec* r : active_l_)
    if (r->X > a) y = std::max(y, r->YB);
  // The retired records: the first one right of A reaches lowest.
  auto it = retired_l_.upper_bound(a);
  if (it != retired_l_.end()) y = std::max(y, it->second);
  return y < 0 ? 0 : 1 + y;
}

void IndentManagerBasic::RetireLeft(const IndentRec* rec) {
  // Kept only when no record at or right of its X reaches as low.
  auto at = retired_l_.lower_bound(rec->X);
  if (at != retired_l_.end() && at->second >= rec->YB) return;
  auto inserted = retired_l_.insert_or_assign(rec->X, rec->YB).first;
  // Records at or left of it that reach no lower are covered by it now.
  while (inserted != retired_l_.begin()) {
    auto before = std::prev(inserted);
    if (before->second > rec->YB) break;
    retired_l_.erase(before);
  }
}

void IndentManagerBasic::Retire() {
  auto keep = [this](std::vector<IndentRec*>& active, bool left) {
    // Compacts in place and keeps list order; only left records are summarised, because only
    // GetLevelClear needs them.
    size_t n = 0;
    for (IndentRec* r : active) {
      if (r->YB > watermark_) {
        active[n++] = r;
      } else if (left) {
        RetireLeft(r);
      }
    }
    active.resize(n);
  };
  keep(active_l_, true);
  keep(active_r_, false);
}

int IndentManagerBasic::SetLevel(int y, int level) {
  level = std::clamp(level, 0, MaxLevel);
  if (level > CurrentLevel) {
    // Each new level is added before the next LeftIndent call, so levels nest: from level 0 at
    // indent 0, going to level 2 adds X 35, then X 70.
    for (int lev = CurrentLevel + 1; lev <= level; ++lev)
      AddLeft(NewRec(LeftIndent(y) - LfEdge + LevelIndent, y, OpenEnd, lev));
  } else if (level < CurrentLevel) {
    // The records of open levels are open, so all of them are active.
    for (IndentRec* r : active_l_) {
      if (r->Lev > level) {
        // A closed level becomes a box, so it feeds lowest_l_ and last_box_l_ like one.
        r->YB = y - 1;
        r->Lev = 0;
        lowest_l_ = std::max(lowest_l_, r->YB);
        last_box_l_ = std::max(last_box_l_, r->Index);
      }
    }
  }
  CurrentLevel = level;
  if (y > watermark_) {
    watermark_ = y;
    Retire();
  }
  return level;
}
