/*
 * Lets the user pick a folder from a tree of the file system, the home folder, mounted volumes and
 * network shares grouped by server. An item carries its path and a flag telling whether its
 * children are in place; folders are read on first expansion, through OnExpanded and Fill. Init
 * builds the top level at the first show and opens the tree down to m_path, using the same
 * expansion signal. Selecting an item updates the path label and the OK button, and accepting the
 * dialog writes the choice back to m_path.
 */
#include "zentrovo/folder_browse_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "platform/fs.h"

namespace {

// The item's real path, empty for the Network heading and the servers below it. The shown text may
// be altered, so paths and names are taken from here.
constexpr int kPathRole = Qt::UserRole;
// True once the children are in place, which keeps OnExpanded from reading the folder.
constexpr int kFilledRole = Qt::UserRole + 1;

bool IsNetworkType(const QByteArray& type) {
  static const char* const kTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "afs", "9p", "ncpfs"};
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

// "server:/export" or "//server/share" -> "server".
QString ServerOf(const QString& device) {
  QString d = device;
  // Tested before the colon, so that a colon inside a share name does not split it: "//server/a:b"
  // gives "server".
  if (d.startsWith("//")) return d.mid(2).section('/', 0, 0);
  if (d.contains(':')) return d.section(':', 0, 0);
  return d;
}

// Makes prefix tests stop at whole folder names: "/data2/" does not start with "/data/", though
// "/data2" starts with "/data". The root stays "/".
QString WithSlash(QString path) { return path.endsWith('/') ? path : path + '/'; }

}  // namespace

// Only lays out the widgets and connects them. The tree stays empty until the first show, so a
// start path can still be set after construction.
CFolderBrowseDlg::CFolderBrowseDlg(QWidget* parent) : QDialog(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Current Path")));
  m_current = new QLabel;
  m_current->setObjectName("CurrentPath");
  m_current->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(m_current);
  m_tree = new QTreeWidget;
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  layout->addWidget(m_tree, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_tree, &QTreeWidget::itemExpanded, this, &CFolderBrowseDlg::OnExpanded);
  connect(m_tree, &QTreeWidget::currentItemChanged, this, &CFolderBrowseDlg::OnSelected);
  resize(420, 480);
}

void CFolderBrowseDlg::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

QString CFolderBrowseDlg::CurrentPathText() const { return m_current->text(); }

// Names entirely in capitals are softened for display: "MY MUSIC" becomes "My music", while
// "MyMusic" stays because it has a lower-case letter. Only ASCII letters change, so UTF-8 bytes of
// other characters are left alone.
std::string CFolderBrowseDlg::FormatItemName(const std::string& text) {
  if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return text;
  std::string out = text;
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

// Counts from 0: "maps/north" gives "maps" for 0, "north" for 1 and false for 2, with component
// untouched. A trailing slash yields one last empty component, which still returns true.
bool CFolderBrowseDlg::GetPathComponent(const std::string& path, int n, std::string& component) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const size_t slash = path.find('/', start);
    if (slash == std::string::npos) return false;
    start = slash + 1;
  }
  const size_t end = path.find('/', start);
  component = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return true;
}

// Returns the path with a closing slash, or an empty string when there is no item or the item has
// no folder of its own.
std::string CFolderBrowseDlg::GetItemPath(QTreeWidgetItem* item) const {
  if (!item) return "";
  const QString path = item->data(0, kPathRole).toString();
  return path.isEmpty() ? std::string() : Platform::Fs::PathFromQString(WithSlash(path)).string();
}

QTreeWidgetItem* CFolderBrowseDlg::AddItem(QTreeWidgetItem* parent, const QString& text, const QString& path) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromStdString(FormatItemName(text.toStdString())));
  item->setData(0, kPathRole, path);
  item->setData(0, kFilledRole, false);
  // The expander is shown before the folder has been read; Fill takes it away if no subfolders
  // turn up.
  item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  const QStyle* style = QApplication::style();
  item->setIcon(0, style->standardIcon(path.isEmpty() ? QStyle::SP_DriveNetIcon : QStyle::SP_DirIcon));
  if (parent)
    parent->addChild(item);
  else
    m_tree->addTopLevelItem(item);
  return item;
}

void CFolderBrowseDlg::Init() {
  // A dialog shown again keeps the tree it has.
  if (m_built) return;
  m_built = true;
  AddItem(nullptr, "/", "/")->setText(0, tr("File System"));
  AddItem(nullptr, QDir::home().dirName(), QDir::homePath())->setText(0, tr("Home"));
  std::map<QString, std::vector<QStorageInfo>> servers;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // The root is already there as "File System".
    if (!volume.isValid() || volume.rootPath() == "/") continue;
    if (IsNetworkType(volume.fileSystemType())) {
      // Shares are collected first, so that a server with several mounts gets a single item; the
      // map also sorts the servers by name.
      servers[ServerOf(QString::fromLocal8Bit(volume.device()))].push_back(volume);
    } else if (volume.device().startsWith("/dev/") && !volume.rootPath().startsWith("/boot") &&
               !volume.rootPath().startsWith("/snap")) {
      AddItem(nullptr, volume.displayName(), volume.rootPath());
    }
  }
  m_network = AddItem(nullptr, tr("Network"), "");
  // Marked as filled because it has no path: Fill would open QDir with an empty string, which
  // means the working directory. The server items are marked for the same reason.
  m_network->setData(0, kFilledRole, true);
  for (const auto& [server, shares] : servers) {
    QTreeWidgetItem* host = AddItem(m_network, server, "");
    host->setData(0, kFilledRole, true);
    for (const QStorageInfo& share : shares) AddItem(host, QDir(share.rootPath()).dirName(), share.rootPath());
  }
  if (servers.empty()) m_network->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);

  // Open the start path from the top item whose folder holds it, the
  // deepest such item first (the home folder before the file system).
  const QString start = Platform::Fs::PathToQString(m_path);
  QTreeWidgetItem* current = nullptr;
  QString rest;
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = m_tree->topLevelItem(i);
    const QString root = top->data(0, kPathRole).toString();
    // Items without a path cannot hold the start folder. An empty start path becomes "/" here and
    // so opens "File System".
    if (root.isEmpty() || !(WithSlash(start).startsWith(WithSlash(root)))) continue;
    // For "/home/user/maps/" both "/" and "/home/user" match; the longer root wins and rest
    // becomes "maps/".
    if (!current || root.size() > current->data(0, kPathRole).toString().size()) {
      current = top;
      rest = start.mid(WithSlash(root).size());
    }
  }
  if (!current) return;
  // Expanding emits itemExpanded, and OnExpanded reads the folder before this call returns, so the
  // loop below finds the children.
  current->setExpanded(true);
  const std::string parts = rest.toStdString();
  std::string part;
  for (int n = 0; GetPathComponent(parts, n, part); ++n) {
    // Skips the empty components that a doubled or trailing slash gives.
    if (part.empty()) continue;
    QTreeWidgetItem* found = nullptr;
    // The exact name first, then one that differs in case only.
    for (int pass = 0; pass < 2 && !found; ++pass)
      for (int c = 0; c < current->childCount() && !found; ++c) {
        // Compares the name from the stored path, since FormatItemName may have changed the
        // capitals of the shown text.
        const QString name = QDir(current->child(c)->data(0, kPathRole).toString()).dirName();
        const QString wanted = QString::fromStdString(part);
        if (pass == 0 ? name == wanted : name.compare(wanted, Qt::CaseInsensitive) == 0) found = current->child(c);
      }
    if (!found) continue;
    found->setExpanded(true);
    current = found;
  }
  m_tree->setCurrentItem(current);
}

void CFolderBrowseDlg::showEvent(QShowEvent* event) {
  Init();
  QDialog::showEvent(event);
}

void CFolderBrowseDlg::Fill(QTreeWidgetItem* item) {
  // A folder is read once; subfolders created later do not appear in this tree.
  item->setData(0, kFilledRole, true);
  const QString path = item->data(0, kPathRole).toString();
  const QStringList names =
      QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  // WithSlash keeps children of the root at "/etc" instead of "//etc".
  for (const QString& name : names) AddItem(item, name, WithSlash(path) + name);
  // An unreadable folder also gives an empty list and loses its expander.
  if (names.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void CFolderBrowseDlg::OnExpanded(QTreeWidgetItem* item) {
  if (item->data(0, kFilledRole).toBool()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Fill(item);
  // On its first expansion a folder becomes the current item too, which brings OnSelected in to
  // show its path. Later expansions return above and leave the selection alone.
  if (m_tree->currentItem() != item) m_tree->setCurrentItem(item);
  QApplication::restoreOverrideCursor();
}

void CFolderBrowseDlg::OnSelected() {
  const std::string path = GetItemPath(m_tree->currentItem());
  // The Network heading and the servers give an empty path, so they cannot be accepted with OK.
  m_ok->setEnabled(!path.empty());
  m_current->setText(Platform::Fs::PathToQString(path));
}

void CFolderBrowseDlg::done(int result) {
  // Both accept and reject come through here, and only accepting changes m_path. It is stored
  // before the base call, which emits the signals, so their receivers already see the new folder.
  if (result == QDialog::Accepted) m_path = GetItemPath(m_tree->currentItem());
  QDialog::done(result);
}
