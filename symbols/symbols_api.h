// What libsymbols.so shows to the programs that link it: the classes and
// functions marked SYMBOLS_API; everything else stays inside.
#pragma once

#if defined(SYMBOLS_BUILDING_LIBRARY)
#define SYMBOLS_API __attribute__((visibility("default")))
#else
#define SYMBOLS_API
#endif
