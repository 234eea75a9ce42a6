/*
 * Turns "T " lines of text into track vertices in one list, which is then drawn or printed by the
 * shared overlay code. Each line goes through SplitTrackLine, which cuts out the texts, and
 * ReadTrackLine, which converts them to numbers; ReadTervikText adds the result or asks its
 * callback whether to go on. LoadTervikData supplies that callback as a question to the user. The
 * list is kept in the State behind S() until the next load or Reset.
 */
#include "velkar/overlays/tervik.h"

#include "platform/prompter.h"
#include "velkar/foundation/gen_funcs.h"
#include "velkar/foundation/globals.h"
#include "velkar/mainwindow/main_menus.h"

namespace Tervik {

namespace {

// The first of `a` or `b` in [from, end) of `text`, npos when neither.
std::size_t FindLetter(const std::string& text, std::size_t from, std::size_t end, char a, char b) {
  // The caller must keep `end` within the text, as the index is not checked here.
  for (std::size_t i = from; i < end; ++i)
    if (text[i] == a || text[i] == b) return i;
  return std::string::npos;
}

}  // namespace

// The hemisphere letter stands before its value and is moved behind it. "T N57.5 W3.25 a b 1 "
// gives "57.5N" and "3.25W", then skips a and b and finds the "1" at index 18 with a blank after
// it, so a track starts. Without that last blank the "1" is the line's last character and the flag
// stays false.
TrackLine SplitTrackLine(std::string_view line) {
  TrackLine t;
  if (line.size() < 2 || line[0] != 'T' || line[1] != ' ') return t;
  // Set ahead of the searches, so each early return below reports a malformed line and not a line
  // to ignore.
  t.kind = TrackLine::Malformed;
  const std::string u = Overlays::Upper(line);
  // Letters are searched up to the character before the line's last one,
  // and every search stays inside the line.
  const std::size_t end = u.size() - 1;
  const std::size_t latLetter = FindLetter(u, 2, end, 'N', 'S');
  if (latLetter == std::string::npos) return t;
  const std::size_t latEnd = u.find(' ', latLetter + 1);
  if (latEnd == std::string::npos) return t;
  // Starts at the blank that ended the latitude, so a letter inside the latitude text cannot be
  // taken for the longitude's.
  const std::size_t lonLetter = FindLetter(u, latEnd, end, 'E', 'W');
  if (lonLetter == std::string::npos) return t;
  const std::size_t lonEnd = u.find(' ', lonLetter + 1);
  if (lonEnd == std::string::npos) return t;
  t.latitude = u.substr(latLetter + 1, latEnd - latLetter - 1) + u[latLetter];
  t.longitude = u.substr(lonLetter + 1, lonEnd - lonLetter - 1) + u[lonLetter];
  // The track flag: blanks, a field, blanks, a field, blanks, then "1" and a
  // blank (or a line feed), not as the line's last character.
  std::size_t i = lonEnd;
  auto blanks = [&] {
    while (i < u.size() && u[i] == ' ') ++i;
  };
  auto field = [&] {
    while (i < u.size() && u[i] != ' ') ++i;
  };
  blanks();
  field();
  blanks();
  field();
  blanks();
  // `i < end` also keeps `u[i + 1]` inside the string. A line that ends before the flag is still a
  // valid point, one that continues the track.
  t.startsTrack = i < end && u[i] == '1' && (u[i + 1] == ' ' || u[i + 1] == '\n');
  t.kind = TrackLine::Point;
  return t;
}

std::optional<TrackPoint> ReadTrackLine(std::string_view line, bool& isPoint, bool& parseRejected) {
  TrackLine t = SplitTrackLine(line);
  isPoint = t.kind != TrackLine::NotAPoint;
  parseRejected = false;
  if (t.kind != TrackLine::Point) return std::nullopt;
  // Both texts are converted in place, so the numbers must be read after this call and not before.
  const bool read = GenFuncs::TryParseLatLong(t.latitude, t.longitude);
  const auto lat = read ? Overlays::FieldNumber(t.latitude) : std::nullopt;
  const auto lon = read ? Overlays::FieldNumber(t.longitude) : std::nullopt;
  if (!lat || !lon) {
    // Tells the caller that the line had the right shape but its position did not read, which is
    // what brings up the extra format warning.
    parseRejected = true;
    return std::nullopt;
  }
  return TrackPoint{*lat, *lon, t.startsTrack ? Overlays::kFigureStart : Overlays::kContinue};
}

void ReadTervikText(std::string_view text, Overlays::OverlayVertexList& list,
                    const std::function<bool(bool parseRejected)>& goOn,
                    const std::function<void(std::size_t)>& position) {
  for (std::string_view line : Overlays::SplitLines(text)) {
    if (position) position(static_cast<std::size_t>(line.data() - text.data()));
    bool isPoint = false, rejected = false;
    const auto point = ReadTrackLine(line, isPoint, rejected);
    if (!isPoint) continue;
    if (!point) {
      // False ends the file with the points read so far kept in the list; true drops just this
      // line.
      if (!goOn(rejected)) return;
      continue;
    }
    // The limit counts the whole list, including entry 0 and the vertices of earlier files.
    // Reaching it ends the reading without asking `goOn`.
    if (list.Size() >= Overlays::kMaxEntries) return;
    list.AddVertex(point->lat, point->lon, kTrackColour, point->flag);
  }
}

std::string MalformedQuestion(const std::string& path) {
  return "Tervik Data File " + path + "\r\n Has An Incorrectly Formatted Record!\r\nDo You Wish To Continue With This File?";
}

State& S() {
  static State s;
  return s;
}

void Reset() { S() = State{}; }

void LoadTervikData(const std::string& folder, const std::vector<std::string>& files,
                    const Overlays::LoadProgress& progress) {
  Overlays::LoadOverlayFiles(
      S().loaded, folder, files,
      [](std::string_view text, const std::string& path, Overlays::OverlayVertexList& list,
         const std::function<void(std::size_t)>& position) {
        ReadTervikText(
            text, list,
            [&](bool rejected) {
              // Shown before the question, so the user knows the reason when deciding.
              if (rejected) GenFuncs::ShowLatLongFormatWarning();
              // An answer other than Yes stops the file.
              return Platform::GetPrompter().MsgBox(MalformedQuestion(path), Platform::Mb::YesNo,
                                                    Globals::S().ProgramTitle) == Platform::Mb::Yes;
            },
            position);
      },
      progress);
}

bool IsBoldLines() { return MainMenus::IsChecked("mnuTervikSetup", 4); }

void DrawTervikData(Platform::Dc& dc) { Overlays::DrawOverlay(dc, S().loaded.list, IsBoldLines() ? 2 : 1); }

void PrintTervikData() {
  Overlays::PrintOverlay(S().loaded.list, IsBoldLines() ? Overlays::kBoldPrintStyle : Overlays::kThinPrintStyle);
}

}  // namespace Tervik
