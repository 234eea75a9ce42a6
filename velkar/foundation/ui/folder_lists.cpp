/*
 * Fills three list widgets from the file system, using cleaned paths so that plain string
 * comparison can tell whether two places are the same. The drive list works from Volumes and
 * VolumeOf, the folder list rebuilds its rows around one open folder, and the file list merges the
 * matches of its patterns. The lists do not know one another: the owner links them through
 * DriveChanged and PathChanged.
 */
#include "velkar/foundation/ui/folder_lists.h"

#include <QDir>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <filesystem>

#include "platform/errors.h"
#include "platform/fs.h"

namespace Common {

namespace {

// Read afresh by each Volumes call, but a drive list that is already filled shows a new source
// only after Refill.
VolumeSource g_volumeSource;

std::vector<QString> SystemVolumes() {
  std::vector<QString> out;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid()) out.push_back(QDir::cleanPath(v.rootPath()));
  return out;
}

// A path made absolute (against the current folder) and clean, as every list
// keeps its paths.
QString CleanAbsolute(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

std::filesystem::path Native(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

std::vector<QString> Listed(const QString& folder, const QString& pattern,
                            Platform::Fs::ListKind kind) {
  std::vector<QString> names;
  try {
    for (const std::string& name : Platform::Fs::List(Native(folder), pattern.toStdString(), kind))
      names.push_back(QString::fromStdString(name));
  } catch (const Platform::VbError&) {
    // An unreadable folder lists nothing.
  }
  return names;
}

// The folder list's rows: the full path of each row's folder and how many
// steps in it is drawn.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentStep = 8;
constexpr int kMaxIndentSteps = 8;

int IndentOf(const QModelIndex& index) {
  // The cap keeps deep folders in view: depth 3 is drawn 24 pixels in, depth 8 and anything deeper
  // 64.
  return std::min(index.data(kDepthRole).toInt(), kMaxIndentSteps) * kIndentStep;
}

// Draws each row of the folder list its depth further in.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem moved(option);
    moved.rect.adjust(IndentOf(index), 0, 0, 0);
    QStyledItemDelegate::paint(painter, moved, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Asks for the indent as extra width, because paint moves only the left edge and would
    // otherwise leave the text too little room.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(IndentOf(index), 0);
  }
};

}  // namespace

void SetVolumeSource(VolumeSource source) { g_volumeSource = std::move(source); }

std::vector<QString> Volumes() {
  std::vector<QString> v = g_volumeSource ? g_volumeSource() : SystemVolumes();
  for (QString& s : v) s = QDir::cleanPath(s);
  // Added before the sort, since unique drops only neighbouring duplicates and the source may list
  // "/" as well.
  v.push_back(QStringLiteral("/"));
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

QString VolumeOf(const QString& path) {
  const QString clean = CleanAbsolute(path);
  QString best = QStringLiteral("/");
  for (const QString& v : Volumes()) {
    // The added separator makes whole folder names match: "/mnt/cd" does not hold "/mnt/cdrom/a".
    // For "/mnt/cd/a" both "/mnt" and "/mnt/cd" hold, and the longer one wins.
    const bool holds = clean == v || v == QStringLiteral("/") || clean.startsWith(v + '/');
    if (holds && v.length() > best.length()) best = v;
  }
  return best;
}

// ---- drives ----

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
  Refill();
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& drive) {
    if (!m_quiet) emit DriveChanged(drive);
  });
}

void DriveListBox::Refill() {
  // Clearing and refilling change the current text, which would otherwise go out as DriveChanged.
  // A selected volume that has gone gives way to the first row, also silently, so the owner has to
  // read Drive() after a refill.
  m_quiet = true;
  const QString keep = currentText();
  clear();
  for (const QString& v : Volumes()) addItem(v);
  const int i = findText(keep);
  setCurrentIndex(i >= 0 ? i : 0);
  m_quiet = false;
}

void DriveListBox::SetDrive(const QString& path) {
  const int i = findText(VolumeOf(path));
  if (i >= 0) setCurrentIndex(i);
}

void DriveListBox::RestoreDrive(const QString& path) {
  // Muted because FollowDrive calls this while handling DriveChanged, and another signal would
  // start it again.
  m_quiet = true;
  SetDrive(path);
  m_quiet = false;
}

// ---- folders ----

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new IndentDelegate(this));
  connect(this, &QListWidget::itemActivated, this, &DirListBox::Open);
  // This first PathChanged goes out before anyone can connect to it, so an owner has to read
  // Path() for the starting folder.
  SetPath(QDir::currentPath());
}

void DirListBox::SetPath(const QString& path) {
  const QString clean = CleanAbsolute(path);
  const bool changed = clean != m_path;
  m_path = clean;
  // Filled even when the path is the same, which rereads the folder; the signal follows, so
  // listeners find the new rows in place.
  Fill();
  if (changed) emit PathChanged(m_path);
}

void DirListBox::Open(QListWidgetItem* item) {
  // The path is taken out of the row before SetPath runs, as Fill deletes the row that was
  // activated.
  if (item) SetPath(item->data(kPathRole).toString());
}

void DirListBox::Fill() {
  clear();
  auto add = [this](const QString& text, const QString& folder, int level,
                    QStyle::StandardPixmap icon) {
    // Constructing the item with the list as its parent appends it, so the order of the add calls
    // is the order of the rows.
    auto* item = new QListWidgetItem(style()->standardIcon(icon), text, this);
    item->setData(kPathRole, folder);
    item->setData(kDepthRole, level);
    item->setToolTip(folder);
    return item;
  };
  // The open folder's full path: the root and each folder down to the open
  // one, a step further in each; the open folder is the current row.
  QListWidgetItem* openRow = add(QStringLiteral("/"), QStringLiteral("/"), 0, QStyle::SP_DirOpenIcon);
  // For "/data/charts" the rows are "/" at depth 0, "data" at 1 and "charts" at 2, with its
  // folders at 3. For "/" the loop adds nothing and the root stays the open row.
  QString path;
  int depth = 0;
  for (const QString& part : m_path.split('/', Qt::SkipEmptyParts)) {
    path += '/' + part;
    openRow = add(part, path, ++depth, QStyle::SP_DirOpenIcon);
  }
  setCurrentItem(openRow);
  // Its folders, one step further in.
  for (const QString& name : Listed(m_path, QStringLiteral("*"), Platform::Fs::ListKind::Folders))
    if (!name.startsWith('.'))
      add(name, QDir(m_path).filePath(name), depth + 1, QStyle::SP_DirClosedIcon);
}

// ---- files ----

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {}

void FileListBox::SetPath(const QString& path) {
  m_path = CleanAbsolute(path);
  Fill();
}

void FileListBox::SetPattern(const QString& pattern) {
  m_pattern = pattern.isEmpty() ? QStringLiteral("*.*") : pattern;
  Fill();
}

QString FileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  // A row can be current without being selected, so both are tested.
  return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::SetFileName(const QString& name) {
  const auto found = findItems(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (!found.isEmpty()) setCurrentItem(found.front());
}

void FileListBox::Fill() {
  clear();
  // A pattern set before the first SetPath is only remembered.
  if (m_path.isEmpty()) return;
  std::vector<QString> names;
  for (const QString& p : m_pattern.split(';', Qt::SkipEmptyParts))
    for (const QString& n : Listed(m_path, p.trimmed(), Platform::Fs::ListKind::Files))
      names.push_back(n);
  // Names differing only in case are ordered by case, which brings identical names together for
  // unique: a file matched by two patterns shows once, while "A.exe" and "a.exe" both stay.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const QString& n : names) addItem(n);
}

}  // namespace Common
