// The drive, folder and file lists of the browse and path dialogs. A "drive"
// is a mounted volume, named by its mount point; none of the lists ever
// changes the process's current directory.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <functional>
#include <vector>

namespace Common {

// The mounted volumes, by mount point, sorted; "/" is always one of them.
using VolumeSource = std::function<std::vector<QString>()>;
// Tests give their own volumes; nullptr restores the system's.
void SetVolumeSource(VolumeSource source);
std::vector<QString> Volumes();
// The volume (of the list) that holds `path`: the longest mount point that
// is a leading part of it; "/" at least.
QString VolumeOf(const QString& path);

class DriveListBox : public QComboBox {
  Q_OBJECT

 public:
  explicit DriveListBox(QWidget* parent = nullptr);
  // Lists the volumes again.
  void Refill();
  QString Drive() const { return currentText(); }
  // Selects the volume that holds `path`; emits DriveChanged when that is a
  // different volume.
  void SetDrive(const QString& path);
  // Selects the volume without telling anyone (to go back after an error).
  void RestoreDrive(const QString& path);

 signals:
  void DriveChanged(const QString& drive);

 private:
  bool m_quiet = false;
};

// The open folder's full path, one row for the root and for each folder down
// to the open one (its current row), then the folders in it, each level a
// step further in. A double click (or Enter) opens the row's folder.
class DirListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit DirListBox(QWidget* parent = nullptr);
  QString Path() const { return m_path; }
  // Opens the folder (made absolute and clean); emits PathChanged when it differs.
  void SetPath(const QString& path);

 signals:
  void PathChanged(const QString& path);

 private:
  void Open(QListWidgetItem* item);
  void Fill();
  QString m_path;
};

// The files of one folder that match a pattern ("*.hdr", or several joined
// by ";").
class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);
  QString Path() const { return m_path; }
  void SetPath(const QString& path);
  QString Pattern() const { return m_pattern; }
  void SetPattern(const QString& pattern);
  // The selected file's name, "" when none.
  QString FileName() const;
  // Selects the file of that name (when listed).
  void SetFileName(const QString& name);

 private:
  void Fill();
  QString m_path;
  QString m_pattern = QStringLiteral("*.*");
};

}  // namespace Common
