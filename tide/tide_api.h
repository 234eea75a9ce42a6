// What libtide.so shows to the programs that link it: the classes marked
// TIDE_API; everything else, the engine included, stays inside.
#pragma once

#if defined(TIDE_BUILDING_LIBRARY)
#define TIDE_API __attribute__((visibility("default")))
#else
#define TIDE_API
#endif
