/*
 * Presses folder trees into ISO 9660 images with the external xorriso program and extracts them
 * again, so that tests read the names a real disc would give. Errors travel as strings, empty for
 * success, up to StandardCds, which builds its trees on the first call and keeps them for the rest
 * of the process. Its checksum is taken last and is what ExpectStandardCdsUntouched compares with
 * later. Insert and Eject work on the drive link, not on the tree behind it.
 */
#include "cd_media.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "tools/chartkit/chartkit.h"

namespace CdMedia {

namespace {

std::string Run(const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("xorriso"), args);
  // False comes back after a timeout of 60 seconds and also when the program could not be started.
  if (!p.waitForFinished(60000)) return "xorriso did not finish";
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return "xorriso failed: " + p.readAll().toStdString();
  return {};
}

std::vector<fs::path> Entries(const fs::path& root) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.push_back(fs::relative(e.path(), root));
  // Directory iteration has no fixed order; the sort gives TreeChecksum a stable input and puts a
  // folder ahead of its contents, which CopyLowerCase relies on.
  std::sort(out.begin(), out.end());
  return out;
}

std::string SumOf(const Cds& cds) {
  std::string sum;
  for (const auto& set : {cds.upper, cds.lower})
    for (const auto& [name, root] : set) sum += TreeChecksum(root);
  return sum;
}

}  // namespace

bool HaveXorriso() { return !QStandardPaths::findExecutable(QStringLiteral("xorriso")).isEmpty(); }

std::string PressAndExtract(const fs::path& tree, const fs::path& iso, const fs::path& into) {
  const QString isoPath = QString::fromStdString(iso.string());
  std::string error = Run({"-as", "mkisofs", "--norock", "-iso-level", "1", "-quiet", "-o", isoPath,
                           QString::fromStdString(tree.string())});
  if (!error.empty()) return error;
  // xorriso writes files from an image to disk only once osirrox is on, so that option comes
  // before -extract.
  return Run({"-osirrox", "on", "-indev", isoPath, "-extract", "/", QString::fromStdString(into.string())});
}

std::vector<std::string> NamesNotAsPressed(const fs::path& root) {
  std::vector<std::string> bad;
  for (const fs::path& rel : Entries(root)) {
    const std::string name = rel.filename().string();
    const bool upper = std::none_of(name.begin(), name.end(), [](unsigned char c) { return std::islower(c); });
    if (!upper || name.find(';') != std::string::npos) bad.push_back(rel.string());
  }
  return bad;
}

void CopyLowerCase(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::path& rel : Entries(from)) {
    std::string lower = rel.string();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (fs::is_directory(from / rel))
      fs::create_directories(to / lower);
    else
      fs::copy_file(from / rel, to / lower);
  }
}

void MakeReadOnly(const fs::path& root) {
  const auto noWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  // Folders lose the permission too, so that no entry can be added to them or removed; Entries
  // leaves out the root itself, hence the separate call below.
  for (const fs::path& rel : Entries(root)) fs::permissions(root / rel, noWrite, fs::perm_options::remove);
  fs::permissions(root, noWrite, fs::perm_options::remove);
}

std::string TreeChecksum(const fs::path& root) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const fs::path& rel : Entries(root)) {
    hash.addData(QByteArray::fromStdString(rel.string() + '\n'));
    if (fs::is_directory(root / rel)) continue;
    std::ifstream in(root / rel, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The size keeps neighbouring entries apart and shows the kind: a file A holding "hi" adds
    // "A\n2:hi", an empty file adds "0:" after its name line, a folder adds the name line alone.
    hash.addData(QByteArray::fromStdString(std::to_string(bytes.str().size()) + ':' + bytes.str()));
  }
  return hash.result().toHex().toStdString();
}

const Cds& StandardCds() {
  static const std::unique_ptr<Cds> cds = [] {
    auto made = std::make_unique<Cds>();
    static QTemporaryDir folder;
    if (!HaveXorriso()) {
      made->error = "xorriso is not installed";
      return made;
    }
    const fs::path base = folder.path().toStdString();
    for (const std::string& root : ChartKit::WriteStandardCds((base / "trees").string())) {
      const fs::path tree = fs::path(root).parent_path();
      const std::string name = tree.filename().string();
      const fs::path upper = base / "upper" / name;
      made->error = PressAndExtract(tree, base / (name + ".iso"), upper);
      if (!made->error.empty()) return made;
      CopyLowerCase(upper, base / "lower" / name);
      made->upper[name] = upper;
      made->lower[name] = base / "lower" / name;
    }
    // The permission goes only after the last CD, since the loop still creates folders below upper
    // and lower.
    MakeReadOnly(base / "upper");
    MakeReadOnly(base / "lower");
    made->checksum = SumOf(*made);
    return made;
  }();
  return *cds;
}

std::string StandardChecksum() { return SumOf(StandardCds()); }

void ExpectStandardCdsUntouched() {
  if (StandardCds().error.empty()) {
    EXPECT_EQ(StandardChecksum(), StandardCds().checksum);
  }
}

void Insert(const fs::path& drive, const fs::path& cd) {
  // Creating a symlink fails where the name already exists, so the old link has to go first.
  Eject(drive);
  fs::create_directory_symlink(cd, drive);
}

void Eject(const fs::path& drive) {
  std::error_code ec;
  // This deletes the link and not its target; with the error code, a drive that is already empty
  // is no failure.
  fs::remove(drive, ec);
}

}  // namespace CdMedia
