// CTideFrame: the window that carries a tide curve, with an engine of its
// own, the tide tool bar, the tide bar and the vessel clearance. As a main
// frame (the tide application) it builds its bars in OnCreate and binds its
// active view when shown; as a pop-up (CTideFrame::Create) it has its own
// view and no bars, and hides on close and on Escape in the view.
// CTideDoc is the (empty) document of the main-frame use.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>

#include "common/frame/my_frame_wnd.h"
#include "tide/engine/clearance.h"
#include "tide/engine/np159.h"
#include "tide/tide_api.h"
#include "tide/tide_bars.h"

class CTideView;
class QAction;

// The tool bar of tide commands (resource 19205, 32 x 32 buttons).
class TIDE_API CTideToolBar : public QToolBar {
 public:
  CTideToolBar();
  virtual bool Create(QWidget* parent);
  // The button of a command; null for a command the bar does not have.
  QAction* Button(int command) const;
  // The commands in their order; 0 is the separator.
  static const int kCommands[11];

 private:
  std::map<int, QAction*> m_buttons;
};

class TIDE_API CTideFrame : public CMyFrameWnd {
 public:
  static const QSize MinTrackSize;
  enum Command {
    ID_TIDAL_PORTS = 40162, ID_PORT_PROPERTIES = 19101, ID_ANGLES_AND_FACTORS = 19102, ID_MOON_PHASES = 19103,
    ID_PRINT_TIDE_TABLES = 19100, ID_CLEARANCE = 19108
  };

  CTideFrame();
  ~CTideFrame() override;

  // The main-frame use: the frame window, the engine's year, the tool bar and
  // the tide bar. -1 when the frame window could not be made.
  int OnCreate();
  // The pop-up use over an engine and clearance of the caller's: made hidden.
  bool Create(QWidget* parent, CNP159* engine, CClearance* clearance);
  CTideView* GetView() const;
  CNP159* GetNP159() { return &m_NP159; }
  // Shows or hides the five tidal-stream buttons of the tool bar.
  void TidalStream(bool show);
  // The message map's commands; false for a command the frame does not have.
  bool OnCommand(int command);
  // The view's message: 2 brings the tide bar in line, 3 hides a pop-up.
  void OnTideView(quintptr code);
  // The main-frame use's active view (the document template's).
  void SetActiveView(CTideView* view);
  bool IsPopup() const { return m_bPopup; }
  CTideToolBar& ToolBar() { return m_ToolBar; }
  CTideBar& TideBar() { return m_TideBar; }
  CClearance& Clearance() { return m_Clearance; }

  // The dialogs the commands open that live elsewhere (moon phases, angles
  // and factors, clearance, tide tables): each does nothing until its
  // module fills it.
  static std::function<void(CTideFrame&, int command)>& DialogHook();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ListenTo(QWidget* viewParent);
  // While a job holds the engine's data, the frame takes no input.
  void LockForJob(bool running);
  int m_jobWatch = 0;

  CNP159 m_NP159;
  CTideToolBar m_ToolBar;
  CNP159* m_pNP159 = nullptr;
  CTideBar m_TideBar;
  CClearance m_Clearance;
  bool m_bPopup = false;
  int m_Year;
  QPointer<CTideView> m_View;
  QPointer<CTideView> m_activeView;
};

class TIDE_API CTideDoc : public QObject {
 public:
  bool OnNewDocument() { return true; }
  void Serialize() {}
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }

 private:
  bool m_modified = false;
};
