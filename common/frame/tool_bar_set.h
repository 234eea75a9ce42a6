// A frame's set of tool bars: each is created only when its "ToolBar"
// setting shows it, with the small-icon bitmap when the "Small Icons" flag is
// on, and all are docked one after another along the frame's edge.
#pragma once

#include <QMainWindow>

#include <string>
#include <vector>

#include "common/frame/ext_tool_bar.h"

class CToolBarSet {
 public:
  explicit CToolBarSet(QMainWindow* frame);
  ~CToolBarSet();  // deletes every bar of the set
  CToolBarSet(const CToolBarSet&) = delete;
  CToolBarSet& operator=(const CToolBarSet&) = delete;

  // Adds the tool bar of that resource in `module` with its caption; nothing
  // when a bar of that id is there already. The bar is made only when shown.
  void Add(unsigned resourceId, const std::string& caption, const std::string& module = {},
           unsigned smallIconId = 0);
  // "ToolBar" / the id as decimal text, default 1: shown when 1.
  static bool IsShown(unsigned resourceId);
  // "ToolBar" / "Small Icons" is 1; read once, when the first set is made.
  static bool SmallIcons();

  size_t Count() const { return m_entries.size(); }
  // The bar of entry i; null when it is not shown.
  CExtToolBar* Bar(size_t i) const { return m_entries[i].bar; }
  // Docks each shown, docked bar next to the one before it.
  void DockAll();

 private:
  struct Entry {
    CExtToolBar* bar = nullptr;
    unsigned resourceId = 0, smallIconId = 0;
    std::string caption;
    std::string module;
  };
  QMainWindow* m_frame;
  std::vector<Entry> m_entries;
};
