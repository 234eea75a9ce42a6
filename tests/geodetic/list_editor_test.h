// The fixture of the user-file editor tests: a temporary folder of the
// editor's own, the editor run with a body acting on it while it is open,
// and a user's choice of a row.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cctype>
#include <functional>
#include <string>

#include "common_test.h"
#include "outside/controls/edit_file_name_dlg.h"

// The text in lower case, as the editors compare display names.
inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class Editor>
class ListEditorTest : public CommonTest {
 protected:
  void SetUp() override {
    CommonTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_folder = m_dir.path().toStdString() + "/";
  }
  void RunEditor(const std::function<void(Editor*)>& body) {
    Editor editor;
    editor.SetPath(m_folder);
    Prompter().QueueForm([&](QDialog* d) {
      body(static_cast<Editor*>(d));
      return static_cast<int>(QDialog::Accepted);
    });
    EXPECT_EQ(editor.DoModal(), IDOK);
  }
  // The row of a user file, -1 when none.
  static int RowOf(Editor* e, const std::string& title) {
    for (int k = 0; k < static_cast<int>(e->Rows().size()); ++k)
      if (e->Rows()[k].fileTitle == title) return k;
    return -1;
  }
  static void Choose(Editor* e, int row) {
    e->List()->setCurrentItem(e->List()->topLevelItem(row));
    e->OnItemchangedList(row);
  }
  QTemporaryDir m_dir;
  std::string m_folder;
};
