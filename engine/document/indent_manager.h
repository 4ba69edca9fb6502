// IndentManager: tells the line breaker of one cell where the left and right
// text edges are at any document Y. It records boxes that push text away
// from either side (floating images and tables) and the nested list levels,
// each as a record with a Y range [YT, YB).
//
// Layout asks at Y values that only grow (each section starts where the
// one before ended), so the manager keeps, beside the full record lists,
// the records still reaching the furthest Y a list level was set at (the
// records below it can no longer touch a line), and running summaries of
// the rest: questions at or past that Y cost the records in force there,
// not every record ever added, and layout stays linear in the document.
// Questions above that Y (drawing a rule) read the full lists.
#pragma once

#include <climits>
#include <map>
#include <vector>

#include "engine/base/free_list.h"
#include "platform/core/string_list.h"

class TImageObj;

class IndentRec : public TObject {
 public:
  int X = 0;   // left side: indent from the left edge; right side: (negative) offset from the right edge
  int YT = 0;  // first Y covered
  int YB = 0;  // first Y no longer covered
  int Lev = 0; // list level; 0 for boxes
  int Index = 0;  // its place in its side's list
};

class IndentManagerBasic : public TObject {
 public:
  static constexpr int LevelIndent = 35;
  static constexpr int OpenEnd = 9999999;
  static constexpr int MaxLevel = 1000;

  int Width = 0;      // the cell's layout width (set by the cell's DoLogic)
  int ClipWidth = 0;  // set by the cell's Draw
  TFreeList<IndentRec> L;  // left side
  TFreeList<IndentRec> R;  // right side
  int CurrentLevel = 0;
  int LfEdge = 0;
  int RtEdge = 0;

  void Clear();
  void Reset(int left, int right);
  // A box of Width from Y to Y + Height; Justify 1 left, 3 right, else nothing.
  void UpdateTable(int y, int width, int justify, int height);
  int LeftIndent(int y) const;
  int RightSide(int y) const;
  // The lowest bottom of all boxes; 0 when none.
  int ImageBottom() const;
  // 1 + the lowest bottom of the left (right) boxes; 0 when none.
  void GetClearY(int& cl, int& cr) const;
  int GetLevelClear() const;
  // Opens or closes list levels at Y; returns the new level (0..MaxLevel).
  int SetLevel(int y, int level);

 protected:
  // Every record joins its side through these.
  void AddLeft(IndentRec* rec);
  void AddRight(IndentRec* rec);

 private:
  void Retire();
  void RetireLeft(const IndentRec* rec);
  // The records of one side that may still cover a Y at or past the
  // watermark, in list order.
  std::vector<IndentRec*> active_l_, active_r_;
  int watermark_ = INT_MIN;  // the furthest Y a level was set at
  // Running summaries: the lowest bottom of the boxes on each side, and
  // the index in L of the last record whose level is 0.
  int lowest_l_ = -1, lowest_r_ = -1;
  int last_box_l_ = -1;
  // Left records no longer active: for each X the lowest bottom, kept only
  // where no record further right reaches lower (X up, bottom down).
  std::map<int, int> retired_l_;
};

class IndentManager : public IndentManagerBasic {
 public:
  // Registers a floating image at Y (defined with the inline images).
  void Update(int y, TImageObj* img);
};
