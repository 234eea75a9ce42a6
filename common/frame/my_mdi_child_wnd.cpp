/*
 * Passes construction straight to QMdiSubWindow and, unless overridden, accepts the creation.
 */
#include "common/frame/my_mdi_child_wnd.h"

CMyMDIChildWnd::CMyMDIChildWnd(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags) {}

CMyMDIChildWnd::~CMyMDIChildWnd() = default;

bool CMyMDIChildWnd::PreCreateWindow() { return true; }
