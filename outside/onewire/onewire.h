/* OneWire: the outside library that switches the one alarm relay output of
 * the vessel alarms. Its plain C exports take no arguments and are bound by
 * name at their first call (binding/onewire_binding.h). Which relay it
 * drives is a setting of its own (README.md). */
#pragma once

#include <stdint.h>

#if defined(ONEWIRE_BUILDING_LIBRARY)
#define ONEWIRE_API __attribute__((visibility("default")))
#else
#define ONEWIRE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 0 the relay is off, 1 on, -1 the relay cannot be used. */
ONEWIRE_API int16_t GetSwitchStatus(void);
/* 0 done, anything else failed. */
ONEWIRE_API int16_t TurnOnSwitch(void);
ONEWIRE_API int16_t TurnOffSwitch(void);

#ifdef __cplusplus
}
#endif
