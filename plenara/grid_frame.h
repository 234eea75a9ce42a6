// What puts a grid view on screen: the tool bar with the view's scale,
// tick, tracking, orientation and colour controls, the status bar with the
// cursor's grid position and a measured range and bearing, and the grid
// document and its MDI frame in a small document host.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "common/frame/ext_tool_bar.h"
#include "common/frame/my_mdi_child_wnd.h"
#include "plenara/plenara_api.h"

class CGridView;
class CColourSelect;

// Commands and buttons of the grid tool bar.
enum PLENARA_COMMANDS : int {
  ID_TRACK_REFRESH_TO_CENTRE = 12153,
  ID_TRACK_BY_GRID_TICK = 12154,
  ID_TRACK_CENTRE_ON_VESSEL = 12155,
  ID_TRACK_OFF = 12156,
  ID_ZOOM_OUT = 12157,
  ID_GRID_PIXEL = 12158,
  ID_GRID_TICK = 12159,
  ID_GRID_LINE = 12160,
  ID_ZOOM_IN = 12161,
  ID_SCALE = 12165,
  ID_TICK_COLOUR = 12166,
  ID_BACKGROUND_COLOUR = 12167,
  ID_NORTH_UP = 12169,
  ID_VESSEL_UP = 12170,
  ID_STERN_UP = 12171,
};
inline constexpr unsigned kPlenaraSmallBar = 12152;
inline constexpr unsigned kPlenaraLargeBar = 12172;
inline constexpr const char* kUmMouse = "UM_MOUSE-{B9F64614-7115-42DF-B0D2-5C4CFD1D5C99}";

// The library's strings: a command's prompt and tool tip separated by a
// line feed, the status bar's indicator texts; "" for other ids.
PLENARA_API std::string LoadPlenaraString(int id);

class PLENARA_API CPlenaraToolBar : public CExtToolBar {
  Q_OBJECT

 public:
  explicit CPlenaraToolBar(QWidget* parent = nullptr);
  ~CPlenaraToolBar() override;

  // The bar in `frame` with small or large buttons: 1, or 0 when any part
  // could not be made.
  int Create(QWidget* frame, bool small);
  void SetPlenara(CGridView* view);
  CGridView* GetPlenara() const { return m_View; }
  void OnScale(int selection);
  void Zoom(int direction);
  void SetScale();
  void SetTickMode(int mode);
  void SetOrientationMode(int mode, int offset);
  void SetTrackMode(int mode);
  void SetVesselTracking(int tracking);
  int GetVesselTracking() const { return m_VesselTracking; }
  void Refresh();
  // UM_COLOUR_SELECT from one of the colour buttons.
  int OnColourSelect(quintptr wParam, qintptr lParam);

  QComboBox* GetScaleCombo() const { return m_Scale; }
  CColourSelect* GetTickButton() const { return m_TickColour; }
  CColourSelect* GetBackgroundButton() const { return m_BackgroundColour; }
  QAction* Button(int command) const;

 private:
  void Show(int command, bool visible);
  void Press(int command, bool pressed);
  void InvalidateView();

  QComboBox* m_Scale = nullptr;
  CColourSelect* m_TickColour = nullptr;
  CColourSelect* m_BackgroundColour = nullptr;
  QFont m_Font;
  CGridView* m_View = nullptr;
  int m_VesselTracking = 0;
};

class PLENARA_API CPlenaraStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit CPlenaraStatusBar(QWidget* parent = nullptr);
  // The panes in `parent`: 1, or -1 when they could not be made.
  int Create(QWidget* parent);
  void DisplayGrid(double easting, double northing);
  void DisplayRangeAndBearing(double e1, double n1, double e2, double n2);
  void DisplayRangeAndBearing();
  void ClearDisplay();
  // Pane 0 is the message pane; panes 1 to 8 the labels and values.
  QString GetPaneText(int pane) const;

 private:
  std::array<QLabel*, 9> m_Panes{};
};

// A grid document: no data of its own, never stored.
class PLENARA_API CGridDoc {
 public:
  virtual ~CGridDoc() = default;
  virtual void Serialize() {}
  virtual bool IsModified() const { return m_Modified; }
  virtual void SetModifiedFlag(bool modified = true) { m_Modified = modified; }
  virtual bool OnNewDocument() { return true; }
  virtual void OnCloseDocument() {}
  void SetTitle(const std::string& title) { m_Title = title; }
  const std::string& GetTitle() const { return m_Title; }

 private:
  bool m_Modified = false;
  std::string m_Title;
};

class CGridFrame;

// The document host: one MDI area whose document templates each join grid
// documents, their frames and their views.
class PLENARA_API CGridDocHost {
 public:
  explicit CGridDocHost(QMdiArea* area);
  ~CGridDocHost();
  // A new document of template `templateIndex` in a new frame; null when
  // the frame refused its creation.
  CGridFrame* OpenDocument(int templateIndex = 0);
  int Templates() const { return static_cast<int>(m_Templates.size()); }
  void AddTemplate() { m_Templates.emplace_back(); }
  QMdiArea* Area() const { return m_Area; }
  // Documents of kind CGridDoc over all templates.
  int CountGridDocuments() const;
  // "Nav Graphics %d" by template, from 1.
  void ReNumberWindows();
  void CloseDocument(CGridDoc* document);

 private:
  struct Entry {
    std::unique_ptr<CGridDoc> document;
    CGridFrame* frame;
  };
  QMdiArea* m_Area;
  std::vector<std::vector<Entry>> m_Templates;
};

class PLENARA_API CGridFrame : public CMyMDIChildWnd {
  Q_OBJECT

 public:
  CGridFrame(CGridDocHost* host, CGridDoc* document, QWidget* parent = nullptr);
  ~CGridFrame() override;

  bool PreCreateWindow() override { return CMyMDIChildWnd::PreCreateWindow(); }
  // Makes the tool bar and the view; 0, or -1 when the child failed.
  int OnCreate();
  void SetCloseALL(int closeAll) { m_CloseAll = closeAll; }
  CPlenaraToolBar* GetToolbar() { return m_ToolBar; }
  CGridView* GetView() const { return m_View; }
  CGridDoc* GetDocument() const { return m_Document; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  int NoDocuments() const;
  CGridDocHost* m_Host;
  CGridDoc* m_Document;
  CPlenaraToolBar* m_ToolBar = nullptr;
  CGridView* m_View = nullptr;
  int m_CloseAll = 1;
};
