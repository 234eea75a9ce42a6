/*
 * Builds a window whose whole content is a menu bar with one menu of three folder items. Choosing
 * an item passes its index, 0 to 2, to ChangePathSetting by way of Platform::ErrorTail.
 */
#include "velkar/foundation/ui/frm_problems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/errors.h"
#include "velkar/foundation/ui/small_dialogs.h"

namespace Common {

FrmProblems::FrmProblems(QWidget* parent) : DialogForm(parent) {
  setObjectName(QStringLiteral("FrmProblems"));
  setWindowTitle(QStringLiteral("Problems"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  SetFormSize(4110, 1335);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_menuBar = new QMenuBar(this);
  // Keeps the menu inside the window on platforms that would move it to a shared system bar.
  m_menuBar->setNativeMenuBar(false);
  layout->setMenuBar(m_menuBar);
  QMenu* menu = m_menuBar->addMenu(QStringLiteral("Change &Paths"));
  menu->setObjectName(QStringLiteral("MChangePaths"));
  const char* captions[3] = {"&Chart CD", "&Update CD", "&Marivex Dir"};
  for (int i = 0; i < 3; ++i) {
    m_items[i] = menu->addAction(QString::fromLatin1(captions[i]));
    m_items[i]->setObjectName(QStringLiteral("MPath_%1").arg(i));
    // The index is captured by value, because the loop variable is gone when an item is chosen.
    connect(m_items[i], &QAction::triggered, this, [i] {
      Platform::ErrorTail("ChangePathSetting", [i] { ChangePathSetting(static_cast<int16_t>(i)); });
    });
  }
  StandardLoad();
}

QAction* FrmProblems::MPath(int index) const {
  // An index outside 0 to 2 gives null instead of reading past the array.
  return index >= 0 && index < 3 ? m_items[index] : nullptr;
}

}  // namespace Common
