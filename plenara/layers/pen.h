// A pen of the layer records: style, width, colour and brush code
// (-2 hollow, -1 solid, 0 to 5 hatches).
#pragma once

#include <cstdint>

struct tagPen {
  int32_t style = 0;
  int32_t width = 1;
  uint32_t colour = 0xFFFFFF;
  int32_t brush = -2;
};
