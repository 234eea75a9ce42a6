// The folder browser over real folders under the test's home: opened at a
// start path level by level, filled lazily, real names in paths.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "testenv/test_env.h"
#include "zentrovo/folder_browse_dlg.h"

namespace {

namespace fs = std::filesystem;

// Drives CFolderBrowseDlg by code and compares its tree, path text and OK button with folders made
// on disk. Open gives the dialog its start path, lets Init build the tree and hands back the item
// selected by then; the tests go on from that item. The last test needs no dialog, since it calls
// two static text helpers.
class FolderBrowseTest : public TestSupport::TestEnv {
 protected:
  // A browser opened at `start`; its selected item.
  QTreeWidgetItem* Open(CFolderBrowseDlg& browser, const fs::path& start) {
    // The path is set before Init because the selection is read straight after it. The closing
    // slash matches the form in which GetItemPath gives paths.
    browser.SetStartPath(start.string() + "/");
    browser.Init();
    return browser.Tree()->currentItem();
  }
};

TEST_F(FolderBrowseTest, OpensAtTheStartPathAsFarAsItExists) {
  MakeDir("Data/FileData");
  MakeDir("Data/Other/Deeper");
  struct Case {
    const char* what;
    fs::path start;
    fs::path selected;
  };
  // In the third case neither Gone nor Deeper exists, so the selection stops at Data, the last
  // level found.
  const std::vector<Case> cases = {
      {"each level", Home() / "Data/FileData", Home() / "Data/FileData"},
      {"a vanished folder opens its parents", Home() / "Data/Gone", Home() / "Data"},
      {"a vanished parent is passed over", Home() / "Data/Gone/Deeper", Home() / "Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFolderBrowseDlg browser;
    QTreeWidgetItem* item = Open(browser, c.start);
    ASSERT_TRUE(item);
    EXPECT_EQ(browser.GetItemPath(item), c.selected.string() + "/");
    EXPECT_EQ(browser.CurrentPathText().toStdString(), c.selected.string() + "/");
    EXPECT_TRUE(browser.OkButton()->isEnabled());
    // Every level on the way was filled: Data holds both its folders.
    QTreeWidgetItem* data = item->text(0) == "Data" ? item : item->parent();
    ASSERT_TRUE(data);
    // FileData and Other make 2, also in the first case, where the selection went on into FileData
    // and Data is its parent. Deeper is not a direct child and does not count.
    EXPECT_EQ(data->childCount(), 2);
  }
}

TEST_F(FolderBrowseTest, AFolderWithoutSubFoldersLosesItsExpandButton) {
  MakeDir("Data/FileData");
  CFolderBrowseDlg browser;
  QTreeWidgetItem* item = Open(browser, Home() / "Data");
  ASSERT_TRUE(item);
  QTreeWidgetItem* fileData = item->child(0);
  ASSERT_TRUE(fileData);
  EXPECT_EQ(fileData->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator) << "not opened yet";
  // Expanding is the moment the folder is read; finding nothing in it takes the button away.
  fileData->setExpanded(true);
  EXPECT_EQ(fileData->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
}

TEST_F(FolderBrowseTest, PathsKeepTheRealNamesBehindTidiedTexts) {
  // Two folders that differ in case only: both show as "Data", and each
  // opens as itself.
  MakeDir("DATA/x");
  // This needs a file system that tells upper from lower case; elsewhere both calls would name one
  // folder.
  MakeDir("Data/y");
  for (const char* name : {"DATA", "Data"}) {
    SCOPED_TRACE(name);
    CFolderBrowseDlg browser;
    QTreeWidgetItem* item = Open(browser, Home() / name);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(0), "Data");
    EXPECT_EQ(browser.GetItemPath(item), (Home() / name).string() + "/");
    browser.done(QDialog::Accepted);
    EXPECT_EQ(browser.Path(), (Home() / name).string() + "/");
  }
}

TEST_F(FolderBrowseTest, NetworkDisablesOk) {
  CFolderBrowseDlg browser;
  Open(browser, Home());
  ASSERT_TRUE(browser.NetworkItem());
  // The network item has no folder path, so the path text empties and OK must go off, then come
  // back with the root.
  browser.Tree()->setCurrentItem(browser.NetworkItem());
  EXPECT_FALSE(browser.OkButton()->isEnabled());
  EXPECT_EQ(browser.CurrentPathText(), "");
  browser.Tree()->setCurrentItem(browser.Tree()->topLevelItem(0));
  EXPECT_TRUE(browser.OkButton()->isEnabled());
  EXPECT_EQ(browser.CurrentPathText(), "/");
}

TEST(FolderBrowse, PathComponentsAndItemNames) {
  std::string part;
  // Parts are counted from 0 between slashes: a leading slash makes part 0 empty, Data is 3, the
  // end after the last slash is an empty 4, and 5 does not exist. Without the leading slash Data
  // moves to 2.
  const std::vector<std::tuple<std::string, int, bool, std::string>> components = {
      {"/home/user/Data/", 0, true, ""},   {"/home/user/Data/", 3, true, "Data"},
      {"/home/user/Data/", 4, true, ""},   {"/home/user/Data/", 5, false, ""},
      {"home/user/Data", 2, true, "Data"},
  };
  for (const auto& [path, n, found, expected] : components) {
    part = "unchanged";
    EXPECT_EQ(CFolderBrowseDlg::GetPathComponent(path, n, part), found) << path << " " << n;
    if (found) {
      EXPECT_EQ(part, expected) << path << " " << n;
    }
  }
  // Only words wholly in capitals are tidied, so FileData keeps its inner capital.
  const std::vector<std::pair<std::string, std::string>> names = {
      {"WINDOWS", "Windows"}, {"FileData", "FileData"}, {"DATA_2004", "Data_2004"}, {"2004", "2004"}, {"", ""}};
  for (const auto& [text, shown] : names) EXPECT_EQ(CFolderBrowseDlg::FormatItemName(text), shown) << text;
}

}  // namespace
