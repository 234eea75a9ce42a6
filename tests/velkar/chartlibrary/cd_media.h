// Chart and update CDs for tests, without root: the chart kit writes each
// CD as a tree, xorriso presses it into a real ISO 9660 image (no Rock Ridge,
// no Joliet: upper-case 8.3 names, as on a pressed CD) and extracts it again
// without mounting; the extracted tree is made read-only. A lower-case copy
// stands for the kernel's default plain ISO 9660 mount. A "drive" is a
// symlink that a test points at one CD or another, or removes (no disc).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace CdMedia {

namespace fs = std::filesystem;

bool HaveXorriso();

// Presses `tree` into `iso` and extracts it into `into`; "" or what failed.
std::string PressAndExtract(const fs::path& tree, const fs::path& iso, const fs::path& into);
// Every entry below `root` (relative paths) that is not upper-case or
// carries an ISO version suffix (";1").
std::vector<std::string> NamesNotAsPressed(const fs::path& root);
// A copy of `from` with every name lower-cased.
void CopyLowerCase(const fs::path& from, const fs::path& to);
// Takes the write permission away from everything below `root`.
void MakeReadOnly(const fs::path& root);
// A checksum of the whole tree: every path, its kind and its bytes.
std::string TreeChecksum(const fs::path& root);

// The kit's standard CDs (RC1, RC2, RC7, WK50_26), pressed and extracted
// once per test program: by CD name, the upper-case and the lower-case tree.
struct Cds {
  std::map<std::string, fs::path> upper, lower;
  std::string checksum;  // of both sets together, taken when they were made
  std::string error;     // why they could not be made ("" when they were)
};
const Cds& StandardCds();
// The checksum of the standard CDs now.
std::string StandardChecksum();
// A test's check that nothing it ran wrote into the standard CDs (when they
// could be made).
void ExpectStandardCdsUntouched();

// Points the drive link at a CD root (or removes it for "no disc").
void Insert(const fs::path& drive, const fs::path& cd);
void Eject(const fs::path& drive);

}  // namespace CdMedia
