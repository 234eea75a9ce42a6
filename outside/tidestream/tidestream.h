/* libtidestream.so: tidal stream predictions by region over the harmonic
 * prediction library's gridded model. Plain C functions in the forms the
 * main program calls: texts are writable NUL-terminated buffers of 8-bit
 * characters, positions 32-bit integers in ten-millionths of a degree (north
 * and east positive), speeds millimetres per second, directions tenths of a
 * degree (0 to 3599). Calls must come from one thread at a time. */
#ifndef OUTSIDE_TIDESTREAM_TIDESTREAM_H
#define OUTSIDE_TIDESTREAM_TIDESTREAM_H

#include <stdint.h>

#if defined(TIDESTREAM_BUILDING_LIBRARY)
#define TIDESTREAM_API __attribute__((visibility("default")))
#else
#define TIDESTREAM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's own data folder: the first place a region's model is looked
 * for. Returns 0. */
TIDESTREAM_API int32_t WrapperSetPath(char* path);
/* The tidal data folder, where the region headers and their models are
 * installed: the second place a model is looked for. Returns 0. */
TIDESTREAM_API int32_t WrapperSetRegionFolder(char* path);
/* Selects a region: model "CS3_10HC" is REGIONn.Hrm, model "NEA" is NEA_n.Hrm
 * (n the region number), found with any case of its name. The model stays
 * loaded until another region is selected. Returns 0 when the model was
 * read, 1 when it was not (the region then has an empty domain). The two
 * buffers are left as they are. */
TIDESTREAM_API int32_t WrapperSetDataFileName(char* modelName, char* dataFileName, int16_t regionNumber);
/* The selected region's limits; an empty domain (west above east, south
 * above north) when no model is selected. Returns 0, or 1 for no model. */
TIDESTREAM_API int32_t WrapperModelDomain(int32_t* east, int32_t* west, int32_t* north, int32_t* south);
/* The stream at a position and local moment in the selected region:
 * `interpolate` is the model's interpolation flag (1 between the four
 * nearest nodes), `levelOffset` its level offset in metres. Writes height
 * (mm), east and north components and speed (mm/s) and the direction the
 * stream sets towards (tenths of a degree). Returns 0 or below for a
 * prediction, 1 or more (the model's fault code) for none. */
TIDESTREAM_API int32_t WrapperDoPrediction(int32_t interpolate, int32_t* latitude, int32_t* longitude,
                                           int32_t day, int32_t month, int32_t year, int32_t hour,
                                           int32_t minute, int32_t second, int32_t levelOffset,
                                           int32_t* height, int32_t* east, int32_t* north,
                                           int32_t* speed, int32_t* direction);

#ifdef __cplusplus
}
#endif

#endif
