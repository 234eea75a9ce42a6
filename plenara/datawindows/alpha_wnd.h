// The alphanumeric data window: the host's groups of lines drawn as a grid
// of cells (labels, values with units, lamps, buttons, separators), with an
// optional trend graph below them. Groups are shown by the bits of
// `m_Options`; the host repaints the window with UM_PAINT_WINDOW and posts
// UM_WINDOW_OPTIONS after changing the groups or the settings.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plenara/datawindows/alpha_cell.h"
#include "plenara/datawindows/display_wnd.h"
#include "plenara/datawindows/trend_graph.h"

class PLENARA_API CAlphaWnd : public CDisplayWnd {
 public:
  CAlphaWnd();
  ~CAlphaWnd() override;

  // Creates the window hidden at its saved placement, reads its settings,
  // counts the lines and fits the window. The shorter forms use the stored
  // icon id and section. False when the frame could not be created.
  virtual bool Create(QWidget* owner, unsigned iconId, const char* section);
  virtual bool Create(QWidget* owner, const char* section);
  virtual bool Create(QWidget* owner);

  // Lines and characters per line of the shown groups (5 more lines for a
  // shown trend graph).
  void CountLines();
  // Fits the cell font and gives the window a usable size.
  void FitWindow();
  int Lines() const { return m_Lines; }
  int CharsPerLine() const { return m_CharsPerLine; }

  // The client area as a paint draws it, at the given size.
  QImage Render(QSize size);
  // Where each shown cell lies in a client area of the given size.
  struct CellPlace {
    AlphaCell* cell;
    QRect rect;
  };
  std::vector<CellPlace> Layout(QSize size);
  // A button's rectangle inside its cell's rectangle.
  static QRect ButtonRect(const AlphaCell& cell, const QRect& cellRect);
  // The trend graph's rectangle in a client area of the given size (empty
  // when it is not shown).
  QRect GraphRect(QSize size);

  // Takes the groups (replacing those it had) and the trend graph.
  void SetGroups(std::vector<AlphaGroup> groups) { m_Groups = std::move(groups); }
  std::vector<AlphaGroup>& Groups() { return m_Groups; }
  void AttachGraph(std::unique_ptr<TrendGraph> graph) { m_pGraph = std::move(graph); }
  TrendGraph* Graph() const { return m_pGraph.get(); }

  int m_ShowTitle = 0;  // 1: draw an own title bar while the frame has no caption
  int m_FontHeight = 0;  // 0: fit to the cells
  int m_FontWidth = 0;
  double m_Latitude = 0;  // radians, for the pressure conversion
  double m_GraphMin = 0;
  double m_GraphMax = 10;

 protected:
  void OnWindowOptions() override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The area below the own title bar, when one is drawn.
  QRect CellArea(QSize size) const;
  bool ShowsTitleBar() const;
  bool GraphShown() const;
  // The cell font at character height h and average width w (0: a point
  // font of h tenths of a point).
  void FitFont(QFont& font, int h, int w) const;
  void DrawArea(QImage& image);
  void DrawCell(QPainter& painter, const AlphaCell& cell, const QRect& rect);
  // The button under a point of the client area, or null.
  AlphaCell* ButtonAt(QPoint point);

  int m_Lines = 0;
  int m_CharsPerLine = 0;
  std::vector<AlphaGroup> m_Groups;
  std::unique_ptr<TrendGraph> m_pGraph;
  QFont m_CellFont;
};

// The GPS window: section "GPS".
class PLENARA_API CAlphaGps : public CAlphaWnd {
 public:
  CAlphaGps();
  ~CAlphaGps() override;
};
