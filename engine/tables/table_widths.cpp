// Column widths of a table: the minimum and maximum of every column from
// the cells' content (cells spanning columns spread theirs over them), and
// the spreading of the width the table may take over its columns, by
// pixel widths or by percentages.
#include <algorithm>
#include <cstdint>

#include "engine/base/engine_utils.h"
#include "engine/tables/html_table.h"

namespace {

using ColArray = ThtmlTable::ColArray;

// Converts an int column index to the size_t that the arrays take.
size_t U(int i) { return static_cast<size_t>(i); }

// Sums the half-open range [from, to); an empty range gives 0.
int Sum(const ColArray& a, int from, int to) {
  int s = 0;
  for (int k = from; k < to; ++k) s += a[U(k)];
  return s;
}

// A cell's content widths with its padding and spacing added.
void PaddedMinMax(TCanvas& canvas, TCellObj& cell, int pad, int& cmin, int& cmax) {
  cell.Cell->MinMaxWidth(canvas, cmin, cmax);
  cmin += pad;
  cmax += pad;
}

// Adds Extra to columns From..To-1 in proportion to what they hold; when
// they hold nothing, in equal shares with the remainder on the last one.
void SpreadExtra(ColArray& a, int from, int to, int extra, int sum) {
  if (to <= from || extra <= 0) return;
  if (sum > 0) {
    // Each column gets its share in proportion to what it holds. For example, {20, 60} with extra
    // 40 and sum 80 become {30, 90}.
    for (int k = from; k < to; ++k) a[U(k)] += MulDiv(a[U(k)], extra, sum);
    return;
  }
  int n = to - from;
  // For example, extra 10 over 3 columns gives 3 each, plus 1 on the last: {3, 3, 4}.
  for (int k = from; k < to; ++k) a[U(k)] += extra / n;
  a[U(to - 1)] += extra % n;
}

// Sets columns From..To-1 to Total in proportion to what they hold; when
// they hold nothing, in equal shares with the remainder on the last one.
void ScaleTo(ColArray& a, int from, int to, int total, int sum) {
  if (to <= from) return;
  if (sum > 0) {
    // For example, {30, 10} scaled to a total of 100 (sum 40) become {75, 25}.
    for (int k = from; k < to; ++k) a[U(k)] = MulDiv(total, a[U(k)], sum);
    return;
  }
  int n = to - from;
  for (int k = from; k < to; ++k) a[U(k)] = total / n;
  a[U(to - 1)] += total % n;
}

}  // namespace

// Calls f for each cell spanning exactly s columns, with the range [i, min(i + s, ColumnCount)).
// It returns true when any cell spans more, so callers measure single columns first and wider
// spans only add what the narrower ones do not already give.
template <class F>
bool ThtmlTable::ForSpanLevel(int s, F f) {
  bool more = false;
  for (int j = 0; j < Rows.Count(); ++j) {
    TCellList* row = Rows[j];
    for (int i = 0; i < row->Count(); ++i) {
      TCellObj* cell = row->Items(i);
      if (cell->ColSpan == s) f(*cell, i, std::min(i + s, ColumnCount));
      else if (cell->ColSpan > s) more = true;
    }
  }
  return more;
}

// Measures each column's minimum and maximum when cell widths are taken as pixels, without
// percentages.
void ThtmlTable::MeasureFixed(TCanvas& canvas, int& total_min, ColArray& mx, ColArray& mn,
                              int& total_max) {
  mx.fill(0);
  mn.fill(0);
  // Each cell's content takes both paddings and one spacing. For example, padding 2 and spacing 3
  // give 7.
  const int pad = 2 * Padding + Spacing;
  for (int s = 1; s <= MaxColumns; ++s) {
    bool more = ForSpanLevel(s, [&](TCellObj& cell, int col, int last) {
      int cmin = 0, cmax = 0;
      PaddedMinMax(canvas, cell, pad, cmin, cmax);
      if (s == 1) {
        // A cell with a pixel width pins both its minimum and its maximum to that width, unless
        // its content's minimum is larger. For example, content 30/80, width 50 and pad 7 give
        // 57/57.
        if (cell.WidthIsPercent || cell.Wd <= 0) {
          cmax += 1;
        } else {
          cmin = std::max(cmin, cell.Wd + pad);
          cmax = std::max(cmin, cell.Wd + pad);
        }
        mn[U(col)] = std::max(mn[U(col)], cmin);
        mx[U(col)] = std::max(mx[U(col)], cmax);
        return;
      }
      int sum_min = Sum(mn, col, last);
      int sum_max = Sum(mx, col, last);
      // Spanning cells only grow their columns, never shrink them.
      if (sum_min < cmin) SpreadExtra(mn, col, last, cmin - sum_min, sum_min);
      if (sum_max < cmax) SpreadExtra(mx, col, last, cmax - sum_max, sum_max);
    });
    if (!more) break;
  }
  total_min = Sum(mn, 0, ColumnCount);
  total_max = Sum(mx, 0, ColumnCount);
}

// Measures like MeasureFixed and also records each column's percentage in ColPercents. Pixel
// widths become percentages of base.
void ThtmlTable::MeasurePercent(TCanvas& canvas, int& total_min, int base, ColArray& mx,
                                ColArray& mn, int& total_max) {
  mx.fill(0);
  mn.fill(0);
  ColPercents.fill(0);
  const int pad = 2 * Padding + Spacing;
  for (int s = 1; s <= MaxColumns; ++s) {
    bool more = ForSpanLevel(s, [&](TCellObj& cell, int col, int last) {
      int cmin = 0, cmax = 0;
      PaddedMinMax(canvas, cell, pad, cmin, cmax);
      int p = 0;
      if (cell.Wd > 0) {
        if (cell.WidthIsPercent) p = cell.Wd;
        else if (base > 0) p = std::min(100, MulDiv(cell.Wd, 100, base));
      }
      if (s == 1) {
        mx[U(col)] = std::max(mx[U(col)], cmax);
        mn[U(col)] = std::max(mn[U(col)], cmin);
        ColPercents[U(col)] = std::max(ColPercents[U(col)], p);
        return;
      }
      int sum_min = Sum(mn, col, last);
      int sum_max = Sum(mx, col, last);
      // Adds up the percentages the spanned columns already hold and counts the columns that hold
      // none.
      int sum_pct = 0, free = 0;
      for (int k = col; k < last; ++k) {
        if (ColPercents[U(k)] > 0) sum_pct += ColPercents[U(k)];
        else ++free;
      }
      if (p > 0 || sum_pct > 0) {
        // Splits the rest of the cell's percentage over the free columns. For example, p 60 over
        // columns holding 20 with 2 free gives 20 each.
        int share = free == 0 ? 0 : std::max(0, (p - sum_pct) / free);
        if (free == 0 && sum_pct < p) {
          // When every column has a percentage but their total is below the cell's, they are
          // scaled up. For example, {10, 20} with p 60 become {20, 40}.
          for (int k = col; k < last; ++k) ColPercents[U(k)] = MulDiv(ColPercents[U(k)], p, sum_pct);
        } else if (share > 0) {
          for (int k = col; k < last; ++k)
            if (ColPercents[U(k)] == 0) ColPercents[U(k)] = share;
        }
        int tot = std::max(sum_pct, p);
        if (cmin > sum_min)
          for (int k = col; k < last; ++k)
            mn[U(k)] = std::max(MulDiv(cmin, ColPercents[U(k)], tot), mn[U(k)]);
        if (cmax > sum_max)
          for (int k = col; k < last; ++k)
            mx[U(k)] = std::max(MulDiv(cmax, ColPercents[U(k)], tot), mx[U(k)]);
        // Columns left without a share (a percentage smaller than the
        // number of free columns) must still hold the cell's content.
        int now = Sum(mn, col, last);
        if (now < cmin) SpreadExtra(mn, col, last, cmin - now, now);
        now = Sum(mx, col, last);
        if (now < cmax) SpreadExtra(mx, col, last, cmax - now, now);
      } else {
        // With no percentage anywhere, the columns are scaled to the cell's width in proportion to
        // what they hold.
        if (cmin > sum_min) ScaleTo(mn, col, last, cmin, sum_min);
        if (cmax > sum_max) ScaleTo(mx, col, last, cmax, sum_max);
      }
    });
    if (!more) break;
  }
  total_min = Sum(mn, 0, ColumnCount);
  total_max = Sum(mx, 0, ColumnCount);
}

// Each column moves from its minimum toward its maximum by the same fraction. For example,
// minimums {20, 40} and maximums {100, 60} at width 110 go halfway, to {60, 50}.
void ThtmlTable::SpreadFixed(const ColArray& mx, const ColArray& mn, int total_min,
                             int total_max, int new_width) {
  for (int i = 0; i < ColumnCount; ++i) {
    if (total_min >= new_width)
      ColWidths[U(i)] = mn[U(i)];
    else if (new_width >= total_max)
      ColWidths[U(i)] = mx[U(i)];
    else
      ColWidths[U(i)] = mn[U(i)] + MulDiv(mx[U(i)] - mn[U(i)], new_width - total_min,
                                          total_max - total_min);
  }
}

// Used for a table of given width. Columns without a percentage start at their minimum. A
// percentage column takes its share of new_width, or is pinned at its minimum when the share is
// smaller. The difference from new_width is then spread, or taken off, below.
void ThtmlTable::SpreadPercent(const ColArray& mx, const ColArray& mn, int new_width) {
  const int n = ColumnCount;
  if (n == 0) return;
  std::array<bool, MaxColumns + 1> fixed{};
  int free = 0, slack = 0, pct_sum = 0;
  for (int i = 0; i < n; ++i) {
    int pct = ColPercents[U(i)];
    if (pct <= 0) {
      ColWidths[U(i)] = mn[U(i)];
      ++free;
      slack += mx[U(i)] - mn[U(i)];
    } else {
      int w = MulDiv(new_width, pct, 100);
      if (w > mn[U(i)]) {
        ColWidths[U(i)] = w;
        pct_sum += pct;
      } else {
        ColWidths[U(i)] = mn[U(i)];
        fixed[U(i)] = true;
      }
    }
  }
  auto unfixed_pct = [&](int i) { return ColPercents[U(i)] > 0 && !fixed[U(i)]; };
  // A negative excess is room left over; a positive one is width to remove.
  int excess = Sum(ColWidths, 0, n) - new_width;
  if (excess < 0) {
    if (free == 0) {
      if (pct_sum > 0)
        for (int i = 0; i < n; ++i)
          if (unfixed_pct(i)) ColWidths[U(i)] += MulDiv(-excess, ColPercents[U(i)], pct_sum);
    } else if (slack <= 0) {
      for (int i = 0; i < n; ++i)
        if (ColPercents[U(i)] == 0) ColWidths[U(i)] += -excess / free;
    } else {
      // Room goes to free columns in proportion to how far each is below its maximum.
      for (int i = 0; i < n; ++i)
        if (ColPercents[U(i)] == 0) ColWidths[U(i)] += MulDiv(-excess, mx[U(i)] - mn[U(i)], slack);
    }
  } else if (excess > 0) {
    // Shrinks percentage columns by their percentages. A column that would fall below its minimum
    // is pinned there, and the excess it could not absorb goes to the others on the next pass, for
    // at most four passes.
    for (int pass = 0; pass < 4 && pct_sum > 0; ++pass) {
      bool fixed_any = false;
      for (int i = 0; i < n; ++i) {
        if (!unfixed_pct(i)) continue;
        int cut = MulDiv(excess, ColPercents[U(i)], pct_sum);
        if (ColWidths[U(i)] - cut < mn[U(i)]) {
          excess -= ColWidths[U(i)] - mn[U(i)];
          ColWidths[U(i)] = mn[U(i)];
          fixed[U(i)] = true;
          pct_sum -= ColPercents[U(i)];
          fixed_any = true;
        }
      }
      if (!fixed_any) break;
    }
    if (pct_sum > 0)
      for (int i = 0; i < n; ++i)
        if (unfixed_pct(i)) ColWidths[U(i)] -= MulDiv(excess, ColPercents[U(i)], pct_sum);
  }
  // Rounding: what is left over goes to the first column; what is too
  // much comes off the first columns that are not fixed, never below
  // their minimum.
  int d = Sum(ColWidths, 0, n) - new_width;
  if (d <= 0) {
    // A shortfall (d below 0) is added to the first column.
    ColWidths[0] -= d;
    return;
  }
  for (int i = 0; i < n && d > 0; ++i) {
    if (fixed[U(i)]) continue;
    int take = std::min(d, std::max(0, ColWidths[U(i)] - mn[U(i)]));
    ColWidths[U(i)] -= take;
    d -= take;
  }
}

// Used when the table's width is not given. It looks for the narrowest width at which every
// percentage column holds its maximum, and lays out at that width when it fits.
void ThtmlTable::PercentTableWidths(ColArray& mx, ColArray& mn, int& total_min, int& total_max,
                                    int new_width) {
  const int n = ColumnCount;
  int sum_pct = Sum(ColPercents, 0, n);
  if (sum_pct >= 1 && sum_pct <= 100) {
    int need = 0, rest = 0;
    for (int i = 0; i < n; ++i) {
      // For example, a 30% column with a maximum of 120 needs a table width of 400.
      if (ColPercents[U(i)] > 0) need = std::max(need, MulDiv(mx[U(i)], 100, ColPercents[U(i)]));
      else rest += mx[U(i)];
    }
    // Columns without a percentage share 100 - sum_pct. For example, 140 pixels of them at sum 30
    // need 200. At 100% with such content, 30000 makes the table count as too narrow.
    int need_rest = sum_pct > 99 ? (rest < 1 ? 0 : 30000) : MulDiv(rest, 100, 100 - sum_pct);
    need = std::max(need, need_rest);
    if (new_width >= need) {
      // The table takes the width need, not new_width. Percentage columns get their share of it,
      // and the rest is split by the others' maximums.
      int rest_width = MulDiv(need, 100 - sum_pct, 100);
      for (int i = 0; i < n; ++i) {
        if (ColPercents[U(i)] > 0) ColWidths[U(i)] = MulDiv(need, ColPercents[U(i)], 100);
        else ColWidths[U(i)] = rest < 1 ? 0 : MulDiv(mx[U(i)], rest_width, rest);
      }
      return;
    }
    // Too narrow for every percentage: columns that would fall below their
    // minimum lose their percentage, the others shrink until they fit.
    // Percentages only ever fall, so this ends.
    for (int round = 0; round < 1000; ++round) {
      int fixed = 0;
      for (int i = 0; i < n; ++i)
        if (ColPercents[U(i)] <= 0) fixed += mn[U(i)];
      int pct_width = 0;
      bool any = false;
      for (int i = 0; i < n; ++i) {
        if (ColPercents[U(i)] <= 0) continue;
        // The one pixel taken off each percentage width is part of the width compared with the
        // column's minimum.
        int w = MulDiv(new_width, ColPercents[U(i)], 100) - 1;
        if (w < mn[U(i)]) {
          ColPercents[U(i)] = 0;
          fixed += mn[U(i)];
        } else {
          pct_width += w;
          any = true;
        }
      }
      if (!any) break;
      if (new_width < fixed + pct_width) {
        for (int i = 0; i < n; ++i)
          if (ColPercents[U(i)] > 0)
            ColPercents[U(i)] = static_cast<int>(std::max<int64_t>(
                0, int64_t{ColPercents[U(i)]} * (new_width - fixed) / pct_width));
        continue;
      }
      // Percentage columns are pinned to their width, and the totals recomputed, so the
      // interpolation below keeps them there.
      for (int i = 0; i < n; ++i)
        if (ColPercents[U(i)] > 0) mn[U(i)] = mx[U(i)] = MulDiv(new_width, ColPercents[U(i)], 100);
      total_min = Sum(mn, 0, n);
      total_max = Sum(mx, 0, n);
      break;
    }
  }
  // Otherwise columns are interpolated between minimum and maximum as in SpreadFixed, or take
  // their maximums when the table is wide enough.
  if (new_width < total_max && total_max != total_min) {
    for (int i = 0; i < n; ++i)
      ColWidths[U(i)] = new_width <= total_min
                            ? mn[U(i)]
                            : mn[U(i)] + MulDiv(mx[U(i)] - mn[U(i)], new_width - total_min,
                                                total_max - total_min);
  } else {
    for (int i = 0; i < n; ++i) ColWidths[U(i)] = mx[U(i)];
  }
}

// A table with fixed cell widths and no given width uses the pixel path. Every other table uses
// the percentage path: a given width goes to SpreadPercent, an open one to PercentTableWidths.
// When even the minimums do not fit, the minimums are used as they are.
void ThtmlTable::ComputeColumnWidths(TCanvas& canvas, int new_width, bool specified) {
  ColWidths.fill(0);
  ColArray mx{}, mn{};
  int total_min = 0, total_max = 0;
  if (!HasFixedCellWidths || specified) {
    MeasurePercent(canvas, total_min, new_width, mx, mn, total_max);
    if (total_min >= new_width)
      ColWidths = mn;
    else if (specified)
      SpreadPercent(mx, mn, new_width);
    else
      PercentTableWidths(mx, mn, total_min, total_max, new_width);
  } else {
    MeasureFixed(canvas, total_min, mx, mn, total_max);
    SpreadFixed(mx, mn, total_min, total_max, new_width);
  }
  // No column ends with a negative width.
  for (int i = 0; i < ColumnCount; ++i) ColWidths[U(i)] = std::max(0, ColWidths[U(i)]);
}
