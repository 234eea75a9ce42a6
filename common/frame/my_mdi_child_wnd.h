// The base of the MDI child frames: a sub-window whose creation a derived
// frame may still refuse.
#pragma once

#include <QMdiSubWindow>

class CMyMDIChildWnd : public QMdiSubWindow {
 public:
  explicit CMyMDIChildWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~CMyMDIChildWnd() override;

  // Called before the child is shown in its area; a derived frame adjusts the
  // window here and returns false to refuse the creation.
  virtual bool PreCreateWindow();
};
