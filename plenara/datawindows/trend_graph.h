// The trend graph of a data window: one or two series of samples drawn as
// vertical bars over a labelled range that follows the latest values.
#pragma once

#include <QFont>
#include <QRect>

#include <cstdint>
#include <vector>

#include "plenara/plenara_api.h"
#include "plenara/render.h"

class QPainter;

class PLENARA_API TrendGraph {
 public:
  TrendGraph();

  // Moves the range, keeping its span, so that the latest values lie inside
  // it; true when it moved.
  bool AdjustRange();
  // Labels, frame, zero line and the samples in `rect`.
  void Draw(QPainter& painter, const QRect& rect);
  // The plot rectangle Draw used last.
  QRect PlotRect() const { return m_plot; }

  bool m_Resized = false;
  int m_PlotWidth = 0;  // of the last plot, less 2
  // The x offset of each sample from the plot's left; resized to the plot
  // width whenever that changes (the host fills it).
  std::vector<int> m_Offsets;
  double m_Min = 0;
  double m_Max = 10;
  const double* m_pLatest1 = nullptr;  // the largest double: no value
  const double* m_pLatest2 = nullptr;  // none: no second series
  std::vector<double> m_Series1;       // a sample of the largest double is not drawn
  std::vector<double> m_Series2;
  uint8_t m_BottomBaseline = 0;  // 1: bars always rise from the bottom edge
  enum Colour { FRAME, FILL, ZERO_LINE, TEXT, LOWER, RISE2, RISE1, COLOURS };
  COLORREF m_Colours[COLOURS];
  QFont m_Font;

 private:
  QRect m_plot;
};
