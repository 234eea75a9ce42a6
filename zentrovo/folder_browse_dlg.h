// CFolderBrowseDlg: the tracking folder's chooser. A tree of the file
// system's root, the home folder and the mounted volumes, network mounts
// under "Network" by server, each branch filled when first opened; it opens
// at the start path and returns the path of the chosen folder. Items may show
// a tidied name (FormatItemName) but paths are built from the real names.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CFolderBrowseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFolderBrowseDlg(QWidget* parent = nullptr);

  void SetTitle(const std::string& title);
  void SetStartPath(const std::string& path) { m_path = path; }
  // The chosen folder once the dialog closed with OK ("/" at its end).
  const std::string& Path() const { return m_path; }

  // Builds the tree and opens the start path (done when shown; tests call it).
  void Init();
  QTreeWidget* Tree() const { return m_tree; }
  QPushButton* OkButton() const { return m_ok; }
  QString CurrentPathText() const;
  QTreeWidgetItem* NetworkItem() const { return m_network; }

  // The item's folder, ending with "/"; "" for "Network" and servers.
  std::string GetItemPath(QTreeWidgetItem* item) const;
  // The n-th (from 0) part of the path split at "/"; the last runs to the
  // end; false when the path has fewer than n separators.
  static bool GetPathComponent(const std::string& path, int n, std::string& component);
  // A name without any lower-case letter becomes lower case with a capital
  // first letter ("WINDOWS" -> "Windows"); any other is left as it is.
  static std::string FormatItemName(const std::string& text);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, const QString& path);
  void Fill(QTreeWidgetItem* item);
  void OnExpanded(QTreeWidgetItem* item);
  void OnSelected();

  QTreeWidget* m_tree;
  QLabel* m_current;
  QPushButton* m_ok;
  QTreeWidgetItem* m_network = nullptr;
  std::string m_path;
  bool m_built = false;
};
