// The chart picture's mouse, key and scroll-bar events in the main window.
// Qt reports press, release and double click (in place of the second
// press); the chart handling wants press, release, click and double click,
// a click after every release that is not the end of a double click. The
// adapter also owns the zoom rectangle ZoomRect inside PicMain and fills the
// chart display's hooks for the mouse mode, the zoom rectangle and the
// pointer position.
#pragma once

#include <QObject>
#include <QPoint>

#include <cstdint>

class FrmMain;
class QFrame;

class ChartMouseAdapter : public QObject {
  Q_OBJECT

 public:
  explicit ChartMouseAdapter(FrmMain* window);
  ~ChartMouseAdapter() override;

  QFrame* ZoomRect() const { return m_zoomRect; }
  // The mouse button code of a Qt button: 1 left, 2 right, 4 middle, 0 other.
  static int16_t ButtonCode(int qtButtons);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void InstallHooks();
  void ShowZoomRect(int x, int y);

  FrmMain* m_window;
  QObject* m_pic;  // the chart picture whose events are filtered
  QFrame* m_zoomRect;
  QPoint m_pointer;
  int16_t m_lastButton = 0;
  bool m_endOfDoubleClick = false;
  bool m_inMove = false;
  bool m_ownsZoomHook = false;
};
