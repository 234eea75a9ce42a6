// A pair of co-ordinates as the geodetic model and its users pass them: grid
// values (x easting, y northing, metres) or geographicals (x longitude, y
// latitude, radians); with z the height.
#pragma once

struct tagXY {
  double x = 0, y = 0;
};
struct tagXYZ {
  double x = 0, y = 0, z = 0;
};
