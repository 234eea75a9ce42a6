/*
 * Builds DXF text by appending to a string, and stores two such drawings on disk and in the
 * digitized file list. A DXF file is a run of pairs, a group code on one line and its value on the
 * next, and every helper here adds whole pairs. A drawing is kStart, then entities, then kEnd.
 * WriteDemoDrawings finishes both texts before it touches the disk, and changes the file list only
 * after both files are written.
 */
#include "dravlo/demo_drawings.h"

#include <cmath>
#include <cstdio>

#include "common/frame/file_list.h"
#include "dravlo/digitized_files.h"
#include "platform/fs.h"

namespace Dravlo {

namespace {

// Three decimals keep coordinates in metres to the millimetre.
void Pair(std::string& out, int code, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%d\n%.3f\n", code, value);
  out += text;
}

// Group 0 starts a new entity, so this must come before the entity's coordinates; 8 is the layer
// and 62 the colour.
void Head(std::string& out, const char* type, int colour) {
  out += "0\n";
  out += type;
  out += "\n8\n0\n62\n" + std::to_string(colour) + "\n";
}

void Polyline(std::string& out, const std::vector<std::pair<double, double>>& points, bool closed, int colour) {
  Head(out, "LWPOLYLINE", colour);
  // Group 90 announces the number of vertices, so it must match the pairs written below; 70 is 1
  // for a closed outline.
  out += "90\n" + std::to_string(points.size()) + "\n70\n" + (closed ? "1" : "0") + "\n";
  for (const auto& [e, n] : points) {
    Pair(out, 10, e);
    Pair(out, 20, n);
  }
}

void Circle(std::string& out, double e, double n, double radius, int colour) {
  Head(out, "CIRCLE", colour);
  Pair(out, 10, e);
  Pair(out, 20, n);
  Pair(out, 40, radius);
}

void Line(std::string& out, double e1, double n1, double e2, double n2, int colour) {
  Head(out, "LINE", colour);
  // Groups 10 and 20 hold the start of the line, 11 and 21 its end.
  Pair(out, 10, e1);
  Pair(out, 20, n1);
  Pair(out, 11, e2);
  Pair(out, 21, n2);
}

const char* const kStart = "0\nSECTION\n2\nENTITIES\n";
const char* const kEnd = "0\nENDSEC\n0\nEOF\n";

}  // namespace

std::string SquaresDxf(const std::vector<DemoSquare>& squares) {
  std::string out = kStart;
  // Counter-clockwise from the lower-left corner: side 10 at (0, 0) gives (0, 0), (10, 0), (10,
  // 10), (0, 10). The closed flag draws the last side, so the first corner isn't repeated.
  for (const DemoSquare& s : squares)
    Polyline(out,
             {{s.easting, s.northing},
              {s.easting + s.side, s.northing},
              {s.easting + s.side, s.northing + s.side},
              {s.easting, s.northing + s.side}},
             true, s.colour);
  return out + kEnd;
}

std::vector<std::filesystem::path> WriteDemoDrawings(const std::filesystem::path& folder, std::string* error) {
  // A harbour on the U.T.M. grid of zone 31 (the default TO projection):
  // its quays, a basin and the mooring buoys.
  constexpr double e0 = 500000, n0 = 5700000;
  std::string harbour = kStart;
  // The quays form an L with its inner corner at (400, 400) from the origin; the basin lies in the
  // angle, 100 metres clear of both arms.
  Polyline(harbour, {{e0, n0}, {e0 + 1200, n0}, {e0 + 1200, n0 + 400}, {e0 + 400, n0 + 400}, {e0 + 400, n0 + 900},
                     {e0, n0 + 900}},
           true, 2);
  Polyline(harbour, {{e0 + 500, n0 + 500}, {e0 + 1100, n0 + 500}, {e0 + 1100, n0 + 800}, {e0 + 500, n0 + 800}},
           true, 4);
  // Centres at 600, 750, 900 and 1050 metres east; with radius 30 the last reaches 1080, inside
  // the basin's edge at 1100.
  for (int i = 0; i < 4; ++i) Circle(harbour, e0 + 600 + 150 * i, n0 + 650, 30, 1);
  harbour += kEnd;
  // The approach: the two banks of the dredged channel and its leading line.
  std::string approach = kStart;
  std::vector<std::pair<double, double>> west, east;
  // Thirteen points 250 metres apart, from 900 to 3900 metres north. Both banks get the same bend,
  // so the channel stays 400 metres wide from west to east.
  for (int i = 0; i <= 12; ++i) {
    const double n = n0 + 900 + 250.0 * i;
    const double bend = 300 * std::sin(i / 4.0);
    west.emplace_back(e0 + 500 + bend, n);
    east.emplace_back(e0 + 900 + bend, n);
  }
  Polyline(approach, west, false, 3);
  Polyline(approach, east, false, 3);
  // Runs midway between the banks from their first points to their last: sin(3.0) is the bend at i
  // = 12, so it must change with the loop's limit or divisor.
  Line(approach, e0 + 700, n0 + 900, e0 + 700 + 300 * std::sin(3.0), n0 + 3900, 6);
  approach += kEnd;

  std::vector<std::filesystem::path> written;
  std::error_code ec;
  // The error-code form doesn't throw; a failure that matters shows up in the writes below.
  std::filesystem::create_directories(folder, ec);
  for (const auto& [name, text] : {std::pair{"Harbour.dxf", &harbour}, std::pair{"Approach.dxf", &approach}}) {
    const std::filesystem::path path = folder / name;
    try {
      Platform::Fs::AtomicWrite(path, *text);
    } catch (const std::exception& e) {
      // Returning here leaves the file list as it was, though the first drawing may already be on
      // disk when the second fails.
      if (error) *error = path.string() + ": " + e.what();
      return {};
    }
    written.push_back(path);
  }
  CFileList list;
  // Load comes first because it names the section; Save is given only the paths.
  list.Load(kDigitizedSection);
  std::vector<std::string> paths;
  for (const auto& path : written) paths.push_back(path.string());
  list.Save(paths);
  return written;
}

}  // namespace Dravlo
