// CTideView: the tide curve of the engine's current port over a chosen span,
// with hour and day labels, a metre grid, the clearance band, a line at the
// present moment and a caption (the zone, or the time and height under the
// pointer). Drawing goes into a QImage back buffer; a paint only copies it.
// The heights are kept between drawings and computed again only when the
// port, the start, the span, the plot width or the data change.
#pragma once

#include <QDialog>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tide/tide_api.h"

class CNP159;
class CClearance;
class CTidalPort;
class QPainter;

// The seven spans of the view, in seconds: 3, 6, 12 and 24 hours, 2, 4 and 7 days.
enum TIDAL_TIME_RANGE { TIME_RANGE_3H, TIME_RANGE_6H, TIME_RANGE_12H, TIME_RANGE_24H, TIME_RANGE_2D, TIME_RANGE_4D,
                        TIME_RANGE_7D };

// The view's message to its parent: wParam 1 the time moved, 2 the span
// changed, 3 Escape.
inline constexpr const char* kUmTideView = "UM_TIDE_VIEW-{4E17D98C-4177-4471-92AE-7C8680A27516}";
TIDE_API unsigned TideViewMessage();

// The engine's data or current port, or the clearance it is drawn with,
// changed (a port picked in any box, the clearance accepted, a reload):
// every port bar on the engine shows its current port, and every view on
// it takes the time again in the port's zone and draws its start, caption,
// title and curve anew (CTideView::UpdateStartTime).
TIDE_API void TideEngineChanged(CNP159* engine);

class TIDE_API CTideView : public QWidget {
  Q_OBJECT

 public:
  static const char* const SectionTxt;
  static const char* const TimeSpanTxt;
  static const char* const BackgroundColourTxt;
  static const char* const PlotAreaColourTxt;
  static const char* const LabelColourTxt;
  static const char* const GridColourTxt;
  static const char* const TideCurveColourTxt;
  static const char* const TimeNowColourTxt;
  static const char* const TextColourTxt;
  static const char* const ClearanceColourTxt;
  static const char* const ShowPortBarTxt;
  static const char* const ShowTideBarTxt;
  static constexpr double PlotLeftMargin = 0.05;
  static constexpr double PlotRightMargin = 0.05;
  static constexpr double PlotTopMargin = 0.1;
  static constexpr double PlotBottomMargin = 0.1;
  static constexpr int kCommandTimeNow = 19497;
  static constexpr int kCommandRight = 19460;
  static constexpr int kCommandLeft = 19438;

  explicit CTideView(QWidget* parent = nullptr);
  ~CTideView() override;

  bool Create(QWidget* parent, const QRect& rect, CNP159* engine, CClearance* clearance);
  void SetData(CNP159* engine, CClearance* clearance);
  void SetTimeSpan(double span);
  void SetTimeRange(int range);
  int GetTimeRange();
  double GetTimeSpan() const { return m_TimeSpan; }
  void SetTimeDisplayFollowsNow(bool on) { m_bFollowsNow = on; }
  bool TimeDisplayFollowsNow() const { return m_bFollowsNow; }
  void ZoomIn();
  void ZoomOut();
  void ComputeStartTime();
  void UpdateStartTime();
  void Left() { OnLeft(); }
  void Right() { OnRight(); }
  void TimeNow() { OnTimeNow(); }
  void OnLeft();
  void OnRight();
  // Moves the time by `seconds` when the picture can move with it.
  void Step(double seconds);
  void OnTimeNow();
  // The message map's commands (19497, 19460, 19438); false for another id.
  bool OnCommand(int id);
  // One tick of the owner's timer: every tenth call, while following the
  // present, the time becomes now; every call draws again.
  void OnTimer();
  // The caption under the pointer (a point in client pixels).
  void OnMouseMove(const QPoint& point);
  // A key (Qt key code): acts and posts UM_TIDE_VIEW to the parent.
  void OnKeyDown(int key);
  // The colour dialog (through the prompter).
  void ShowColoursDialog();

  uint32_t GetBackgroundColour() const { return m_Colours[0]; }
  uint32_t GetPlotAreaColour() const { return m_Colours[1]; }
  uint32_t GetLabelColour() const { return m_Colours[2]; }
  uint32_t GetGridColour() const { return m_Colours[3]; }
  uint32_t GetTideCurveColour() const { return m_Colours[4]; }
  uint32_t GetTimeNowColour() const { return m_Colours[5]; }
  uint32_t GetTextColour() const { return m_Colours[6]; }
  uint32_t GetClearanceColour() const { return m_Colours[7]; }
  void SetBackgroundColour(uint32_t c) { SetColour(0, c); }
  void SetPlotAreaColour(uint32_t c) { SetColour(1, c); }
  void SetLabelColour(uint32_t c) { SetColour(2, c); }
  void SetGridColour(uint32_t c) { SetColour(3, c); }
  void SetTideCurveColour(uint32_t c) { SetColour(4, c); }
  void SetTimeNowColour(uint32_t c) { SetColour(5, c); }
  void SetTextColour(uint32_t c) { SetColour(6, c); }
  void SetClearanceColour(uint32_t c) { SetColour(7, c); }

  // Draws the whole view into the back buffer (the engine's absence leaves
  // it as it was) and has the window copy it; sets the parent's title.
  void OnDraw();
  // The drawing itself, on any painter over the client rectangle.
  void Draw(QPainter& painter, const QRect& client);
  // The whole metres at the bottom and top of the height axis: from the
  // heights that have data (the bottom 0 for spans of 24 hours or more,
  // unless a height is below it), widened to take a clearance level `e` when
  // one is used (a whole level gets a metre of room).
  struct HeightRange {
    double minimum = 0, maximum = 0;
  };
  static HeightRange HeightAxis(const std::vector<double>& heights, double span, bool useClearance, double e);
  // The label of a major time step at a display time: "05 Mar" at midnight,
  // "13:30", or "14" on the hour.
  static std::string TimeAxisLabel(double displaySeconds);
  // The label of a whole metre: "%.0lf", or "---" below -99 or above 999.
  static std::string HeightAxisLabel(double metres);
  // Makes the view's font at a pixel height and average width (0: the face's own).
  static QFont SelectFont(int height, int width);

  // The engine's data changed (a reload): the next drawing computes the heights again.
  void InvalidateHeights() { m_heightsValid = false; }
  // The first major step's offset from the start: the steps fall on whole
  // steps of the display day (day steps on its midnights), also when the
  // start was held at the year's end.
  double MajorStepOffset() const;
  // The time labels under the plot: seconds from the start and text.
  std::vector<std::pair<double, std::string>> TimeAxisLabels() const;
  const QImage& Bitmap() const { return m_Bitmap; }
  const std::string& Caption() const { return m_Caption; }
  const std::vector<double>& Heights() const { return m_Heights; }
  int HeightComputations() const { return m_heightRuns; }

  CNP159* m_pNP159 = nullptr;
  CClearance* m_pClearance = nullptr;
  double m_TimeSpan = 86400;
  double m_StartTime = 0;
  double m_DisplayStartTime = 0;
  double m_MajorStep = 10800;
  double m_MinorStep = 3600;
  QRect m_PlotRect;  // left, top, right, bottom as Windows keeps them (right and bottom outside)
  double m_PixelsPerSecond = 0;
  double m_HeightScale = 0;
  int m_PenWidth = 1;
  double m_MinHeight = 0;
  double m_MaxHeight = 0;
  bool m_bFollowsNow = true;

 signals:
  void TitleChanged(const QString& title);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetColour(int index, uint32_t colour);
  // The port's height at UTC `utc`, or the no-data value.
  double HeightAt(const CTidalPort* port, double utc) const;
  void ComputeHeights(const CTidalPort* port, int plotWidth);
  std::string ZoneCaption() const;
  void DrawTimeAxisLabels(QPainter& p, const QRect& client);
  void DrawHeightAxisLabels(QPainter& p, const QRect& client);
  void DrawTimeHeightText(QPainter& p, const QRect& client);
  void DrawTimeNowIndicator(QPainter& p);
  void DrawClearanceRect(QPainter& p, const QRect& band, int width);
  void DrawClearanceText(QPainter& p, const QRect& band);

  std::vector<double> m_Heights;
  QImage m_Bitmap;
  std::string m_Caption;
  uint32_t m_Colours[8];
  // What the kept heights were computed for.
  struct HeightKey {
    const void* engine = nullptr;
    const CTidalPort* port = nullptr;
    int year = 0;
    size_t ports = 0;
    double start = 0, span = 0;
    int width = -1;
    bool operator==(const HeightKey&) const = default;
  } m_heightKey;
  bool m_heightsValid = false;
  int m_heightRuns = 0;
};

// The colour dialog of the view (dialog 19016 "Colours"): eight colour
// buttons; a choice goes to the view's setter at once.
class TIDE_API CTideColoursDlg : public QDialog {
  Q_OBJECT

 public:
  CTideColoursDlg(CTideView* view, QWidget* parent = nullptr);
  int DoModal();

 private:
  CTideView* m_view;
};
