// What libplenara.so shows to the programs that link it: the classes and
// functions marked PLENARA_API; everything else stays inside.
#pragma once

#if defined(PLENARA_BUILDING_LIBRARY)
#define PLENARA_API __attribute__((visibility("default")))
#else
#define PLENARA_API
#endif
