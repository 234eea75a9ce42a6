// Readers of the plain digitised files: point files (DIG and CSV) and
// terrain models (XYZ). Like the DXF reader they check every value and
// leave the record empty on an error naming the line.
//
// DIG and CSV: one point a line, "easting,northing,pen"; a negative pen
// starts a new line at the point, 0 to 15 choose the pen it is drawn with.
// XYZ: one grid node a line, "easting northing height" (blanks, tabs or
// commas between). The nodes lie on a regular square grid: the origin is the
// smallest easting and northing, the cell the smallest step between
// eastings (northings must step by the same), and the columns and rows
// follow from the extents; heights are kept in centimetres and a node that
// no line gives has no height.
#pragma once

#include <string>
#include <string_view>

#include "outside/database/dxf_reader.h"
#include "outside/database/records.h"

namespace DataBase {

DxfReadResult ReadDig(std::string_view bytes, CDig& dig);
DxfReadResult ReadDtm(std::string_view bytes, CDtm& dtm);
// Read the file at the record's path.
DxfReadResult ReadDigFile(CDig& dig);
DxfReadResult ReadDtmFile(CDtm& dtm);

}  // namespace DataBase
