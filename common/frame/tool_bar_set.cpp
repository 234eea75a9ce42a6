/*
 * Builds a frame's tool bars from stored settings and docks them. Add records an entry even for a
 * bar that is switched off, with a null pointer in place of the bar, then docks the whole set
 * again. The small-icon flag is one static shared by all sets and filled by the first constructor,
 * so SmallIcons reports false before that.
 */
#include "common/frame/tool_bar_set.h"

#include <optional>

#include "common/settings.h"

namespace {
std::optional<bool>& SmallIconsFlag() {
  static std::optional<bool> flag;
  return flag;
}
}  // namespace

CToolBarSet::CToolBarSet(QMainWindow* frame) : m_frame(frame) {
  if (!SmallIconsFlag()) SmallIconsFlag() = CSettings::GetInt("ToolBar", "Small Icons", 0) == 1;
}

CToolBarSet::~CToolBarSet() {
  for (Entry& e : m_entries) delete e.bar;
}

bool CToolBarSet::IsShown(unsigned resourceId) {
  return CSettings::GetInt("ToolBar", std::to_string(resourceId).c_str(), 1) == 1;
}

bool CToolBarSet::SmallIcons() { return SmallIconsFlag().value_or(false); }

void CToolBarSet::Add(unsigned resourceId, const std::string& caption, const std::string& module,
                      unsigned smallIconId) {
  // Only an entry with a bar blocks the new one; a hidden entry of the same id does not.
  for (const Entry& e : m_entries)
    if ((e.resourceId == resourceId || (e.smallIconId && e.smallIconId == resourceId)) && e.bar) return;
  Entry entry{nullptr, resourceId, smallIconId, caption, module};
  if (IsShown(resourceId)) {
    const unsigned id = SmallIcons() && smallIconId ? smallIconId : resourceId;
    entry.bar = new CExtToolBar(m_frame);
    // Named after resourceId even when the small bitmap is used, so the name does not depend on
    // the icon size.
    entry.bar->setObjectName(QString("ToolBar%1").arg(resourceId));
    entry.bar->Create(id, module);
    entry.bar->setWindowTitle(QString::fromStdString(caption));
    entry.bar->setAllowedAreas(Qt::AllToolBarAreas);
  }
  m_entries.push_back(std::move(entry));
  DockAll();
}

void CToolBarSet::DockAll() {
  if (!m_frame) return;
  Qt::ToolBarArea area = Qt::TopToolBarArea;
  for (const Entry& e : m_entries) {
    // Adding a floating bar would dock it again, so it is left where it is.
    if (!e.bar || e.bar->isFloating()) continue;
    // Appended to the area of the bar before it, which puts it on that bar's line.
    m_frame->addToolBar(area, e.bar);
    area = m_frame->toolBarArea(e.bar);
  }
}
