// IndentManager: tells the line breaker of one cell where the left and right
// text edges are at any document Y. It records boxes that push text away
// from either side (floating images and tables) and the nested list levels,
// each as a record with a Y range [YT, YB).
#pragma once

#include "engine/base/free_list.h"
#include "platform/core/string_list.h"

class TImageObj;

class IndentRec : public TObject {
 public:
  int X = 0;   // left side: indent from the left edge; right side: (negative) offset from the right edge
  int YT = 0;  // first Y covered
  int YB = 0;  // first Y no longer covered
  int Lev = 0; // list level; 0 for boxes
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
};

class IndentManager : public IndentManagerBasic {
 public:
  // Registers a floating image at Y (defined with the inline images).
  void Update(int y, TImageObj* img);
};
