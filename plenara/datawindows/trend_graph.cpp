/*
 * Keeps a value range around the latest samples and draws one or two series as one-pixel bars
 * above labels and a frame. AdjustRange is meant to run before Draw, which takes m_Min and m_Max
 * as they stand and clamps samples outside them. Draw also publishes the plot width through
 * m_PlotWidth, m_Resized and m_Offsets, and the bars are placed by the offsets found there.
 * DBL_MAX marks a missing value throughout.
 */
#include "plenara/datawindows/trend_graph.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/number_format.h"
#include "platform/text.h"

namespace {

QColor Adjusted(COLORREF colour) {
  const COLORREF c = GetPaletteAdjustedColour(colour);
  return QColor(Platform::RedOf(c), Platform::GreenOf(c), Platform::BlueOf(c));
}

std::optional<double> Latest(const double* p) {
  if (!p || *p == DBL_MAX) return std::nullopt;
  return *p;
}

// "%0lf" with the trailing zeros and point removed, and a blank.
std::string Label(double value) {
  // The largest double prints as 309 digits, a point and six decimals, so 400 bytes hold any
  // value.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%0lf", value);
  return TrimTrailingZeros(buffer) + " ";
}

}  // namespace

TrendGraph::TrendGraph()
    : m_Colours{Platform::Rgb(255, 255, 255), Platform::Rgb(0, 0, 0),   Platform::Rgb(128, 128, 128),
                Platform::Rgb(255, 255, 255), Platform::Rgb(0, 160, 0), Platform::Rgb(255, 0, 0),
                Platform::Rgb(0, 255, 0)} {
  m_Font = QFont("Verdana");
  m_Font.setPointSize(8);
  m_Font.setWeight(QFont::Black);
}

bool TrendGraph::AdjustRange() {
  const std::optional<double> a = Latest(m_pLatest1), b = Latest(m_pLatest2);
  if (!a && !b) return false;
  // A maximum below the minimum is a valid, upside-down range; it is compared in sorted order and
  // keeps its direction when moved.
  const bool inverted = m_Max < m_Min;
  const double low = inverted ? m_Max : m_Min, high = inverted ? m_Min : m_Max;
  const auto inside = [&](const std::optional<double>& v) { return !v || (*v >= low && *v <= high); };
  if (inside(a) && inside(b)) return false;
  const double span = std::fabs(m_Max - m_Min);
  double lower;
  // With a span of 10, values 14 and 18 give floor((32 - 10) / 2) = 11, so the range becomes 11 to
  // 21. Two values further apart than the span cannot both fit, and the range then centres on the
  // first.
  if (a && b)
    lower = std::fabs(*a - *b) <= span ? std::floor((*a + *b - span) / 2) : std::floor(*a - span / 2);
  else
    lower = std::floor((a ? *a : *b) - span / 2);
  if (inverted) {
    m_Max = lower;
    m_Min = lower + span;
  } else {
    m_Min = lower;
    m_Max = lower + span;
  }
  return true;
}

void TrendGraph::Draw(QPainter& painter, const QRect& r) {
  painter.save();
  painter.setFont(m_Font);
  const QFontMetrics metrics(m_Font);
  const std::string minText = Label(m_Min), maxText = Label(m_Max);
  const int textHeight = metrics.height();
  const int labelChars = static_cast<int>(std::max(minText.size(), maxText.size()));

  // Rectangles as left, top, right, bottom with the right and bottom outside.
  int left = r.left() + (labelChars + 1) * metrics.averageCharWidth();
  int top = r.top() + textHeight / 2;
  int right = r.left() + r.width() - 1;
  int bottom = r.top() + r.height() - textHeight / 2;
  m_plot = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  const int plotWidth = right - left;
  // Runs before the size check below, so the host learns of a new width even when the plot is too
  // small to draw.
  if (plotWidth - 2 != m_PlotWidth) {
    m_PlotWidth = std::max(0, plotWidth - 2);
    m_Resized = true;
    m_Offsets.resize(static_cast<size_t>(m_PlotWidth));
  }
  if (right - left < 3 || bottom - top < 3) {
    painter.restore();
    return;
  }

  painter.setPen(Adjusted(m_Colours[FRAME]));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(left, top, right - left - 1, bottom - top - 1);
  painter.setPen(Adjusted(m_Colours[TEXT]));
  const auto drawLabel = [&](const std::string& text, int y) {
    const QRect box(r.left(), y - textHeight / 2, left - r.left(), textHeight);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, Platform::Text::FromCp1252(text));
  };
  drawLabel(maxText, top);
  drawLabel(minText, bottom - 1);
  const QRect inside(left + 1, top + 1, right - left - 2, bottom - top - 2);
  painter.fillRect(inside, Adjusted(m_Colours[FILL]));

  const double span = m_Max - m_Min;
  // A zero span would divide by zero in the scale, so only the labels, frame and background
  // appear.
  if (span == 0 || !std::isfinite(span)) {
    painter.restore();
    return;
  }
  const int height = inside.height();
  const double k = height / std::fabs(span);
  // Height above the inside's bottom of a value; the range may be inverted.
  const auto heightOf = [&](double v) {
    // Measured from m_Min in either direction: at 10 pixels a unit, the value 3 stands 30 high in
    // a range of 0 to 10 and 70 high in a range of 10 to 0.
    const double h = (span > 0 ? v - m_Min : m_Min - v) * k;
    return static_cast<int>(std::lround(std::clamp(h, 0.0, static_cast<double>(height))));
  };
  const int yBottom = inside.bottom() + 1;
  int base = 0;
  const double low = std::min(m_Min, m_Max), high = std::max(m_Min, m_Max);
  // Bars grow from zero when the range includes it, so negative values hang below the line;
  // otherwise they rise from the bottom edge.
  if (!m_BottomBaseline && low <= 0 && 0 <= high) {
    base = heightOf(0);
    painter.setPen(Adjusted(m_Colours[ZERO_LINE]));
    painter.drawLine(inside.left(), yBottom - base, inside.right(), yBottom - base);
  }

  const QColor lower = Adjusted(m_Colours[LOWER]), rise1 = Adjusted(m_Colours[RISE1]),
               rise2 = Adjusted(m_Colours[RISE2]);
  const auto bar = [&](int x, int from, int to, const QColor& colour) {
    if (from == to) return;
    painter.setPen(colour);
    painter.drawLine(x, yBottom - from, x, yBottom - to);
  };
  const bool second = m_pLatest2 != nullptr;
  // The shortest of the vectors limits the loop, since all of them are read at the same index.
  size_t count = std::min(m_Series1.size(), m_Offsets.size());
  if (second) count = std::min(count, m_Series2.size());
  // Runs from the last sample to the first, so where offsets coincide the lower index is drawn on
  // top.
  for (size_t i = count; i-- > 0;) {
    if (m_Series1[i] == DBL_MAX) continue;
    const int x = left + m_Offsets[i];
    // Offset 0 falls on the frame and is skipped, so entries newly added by the resize draw
    // nothing until they are filled.
    if (x <= inside.left() - 1 || x > inside.right()) continue;
    const int h1 = heightOf(m_Series1[i]);
    if (second && m_Series2[i] != DBL_MAX) {
      const int h2 = heightOf(m_Series2[i]);
      // From the base out to the nearer of the two, then on to the farther.
      const int nearer = std::abs(h1 - base) < std::abs(h2 - base) ? h1 : h2;
      const int farther = nearer == h1 ? h2 : h1;
      bar(x, base, nearer, lower);
      bar(x, nearer, farther, farther == h2 && h2 != h1 ? rise2 : rise1);
    } else {
      bar(x, base, h1, lower);
    }
  }
  painter.restore();
}
