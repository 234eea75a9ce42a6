/*
 * Edits the list of tracked vessels as one text in memory, in which a block runs from a line
 * starting with "VESSEL ID: " to the next such line or the end. LoadTrackingFile fills the text,
 * UpdateVessel and RemoveStaleVessels change it, and only SaveTrackingFile or EraseAllVessels
 * writes it out. Changes made after a load are therefore lost unless a save follows.
 */
#include "zentrovo/tracking_file.h"

#include <charconv>

#include "common/route_lines.h"
#include "common/text_scan.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kVesselId = "VESSEL ID: ";
constexpr std::string_view kUpdateCode = "Update Code: ";

// The first "VESSEL ID: " at or after `from` that starts a line.
size_t NextBlock(const std::string& text, size_t from) {
  // The words inside a line, such as in a vessel's name, do not start a block; the search goes on
  // one character further.
  for (size_t at = text.find(kVesselId, from); at != std::string::npos; at = text.find(kVesselId, at + 1))
    if (at == 0 || text[at - 1] == '\n') return at;
  return std::string::npos;
}

long SecondsSince1970() { return static_cast<long>(Platform::GetClock().EpochMs() / 1000); }

}  // namespace

TrackingFile::TrackingFile(std::filesystem::path folder)
    : readFile([](const std::filesystem::path& file) { return Platform::Fs::ReadAll(file); }),
      m_folder(std::move(folder)) {}

TrackingFile::LoadResult TrackingFile::LoadTrackingFile() {
  m_text.clear();
  LoadResult result = LoadResult::Read;
  Platform::CatchVbError([&] { m_text = readFile(Path()); },
                         [&](const Platform::VbError& e) {
                           // Whatever the failed read left is dropped. Error 53 means there is no
                           // file, which leaves saving allowed; any other error blocks it.
                           m_text.clear();
                           result = e.number == 53 ? LoadResult::Missing : LoadResult::Unreadable;
                         });
  m_unreadable = result == LoadResult::Unreadable;
  return result;
}

bool TrackingFile::SaveTrackingFile() {
  if (m_unreadable) return false;
  return Platform::CatchVbError([&] { Platform::Fs::AtomicWrite(Path(), m_text); },
                                [](const Platform::VbError&) {});
}

bool TrackingFile::EraseAllVessels() {
  m_text.clear();
  // Lifts the block on saving first, or SaveTrackingFile would refuse to write the empty list.
  m_unreadable = false;
  return SaveTrackingFile();
}

bool TrackingFile::UpdateVessel(const std::string& name, const std::string& dateTime, double latitude,
                                double longitude, double speed, double heading) {
  using RouteLines::Fixed;
  // The line end is part of the comparison, so "ANNA" does not match the block of "ANNA II".
  const std::string idLine = std::string(kVesselId) + name + "\r\n";
  const std::string values = idLine + "Latitude: " + Fixed(latitude, 8) + "\r\nLongitude: " + Fixed(longitude, 8) +
                             "\r\nSpeed: " + Fixed(speed, 2) + "\r\nHeading: " + Fixed(heading, 2) +
                             "\r\nDate/Time: " + dateTime + "\r\n" + std::string(kUpdateCode);
  for (size_t at = NextBlock(m_text, 0); at != std::string::npos; at = NextBlock(m_text, at + 1)) {
    if (m_text.compare(at, idLine.size(), idLine) != 0) continue;
    // The same report again (a check that ended before it could remember
    // the mail): nothing changes, and no stale vessel comes back by it.
    if (m_text.compare(at, values.size(), values) == 0) return false;
    const size_t end = NextBlock(m_text, at + 1);
    // Cuts up to the next block, so lines added by hand below the vessel go too. The new block
    // then goes to the end of the text.
    m_text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    break;
  }
  // A file edited by hand may end inside a line: the block starts a line of
  // its own, or no reader would find it.
  if (!m_text.empty() && m_text.back() != '\n') m_text += m_text.back() == '\r' ? "\n" : "\r\n";
  m_text += values + std::to_string(SecondsSince1970()) + "\r\n";
  return true;
}

bool TrackingFile::RemoveStaleVessels() {
  // With 7 days and a clock at 1000000000 the cutoff is 1000000000 - 604800 = 999395200; a block
  // with exactly that code stays.
  const long cutoff = SecondsSince1970() - m_removeAfterDays * 86400;
  bool removed = false;
  size_t at = NextBlock(m_text, 0);
  while (at != std::string::npos) {
    const size_t end = NextBlock(m_text, at + 1);
    const size_t code = m_text.find(kUpdateCode, at);
    long updated = 0;
    // A code found beyond `end` belongs to a later vessel. A block without a readable code of its
    // own is kept, since its age is unknown.
    if (code != std::string::npos && (end == std::string::npos || code < end) &&
        TextScan(std::string_view(m_text).substr(code + kUpdateCode.size())).Long(updated) && updated < cutoff) {
      m_text.erase(at, end == std::string::npos ? std::string::npos : end - at);
      removed = true;
      // The following block has moved up to `at`, so the search starts there and not one further,
      // which would skip it.
      at = NextBlock(m_text, at);
      continue;
    }
    at = end;
  }
  return removed;
}
