/* libsennix.so: tidal height and stream at any point of a gridded harmonic
 * model. Plain C functions; every outcome is an integer result code:
 *   0 success (as an interpolation code: four nodes, or no interpolation)
 *  -1, -2, -3 success with three, two or one usable node
 *   1 a data file cannot be opened (a folder is none)
 *   2 an argument out of range: the selector, the index, a null pointer where
 *     a value is read or written, a level offset or air pressure that is not
 *     a finite number (checked before anything is written)
 *   3 longitude outside the model        4 latitude outside the model
 *   5 seek failed in a data file         6 a record or header is short or invalid
 *   7 the record read is not the node's  8 no height and no stream data (land)
 *   9 the quantity asked for is missing 10 file path empty or too long
 *  11 no model loaded                   12 the nearest node has no data
 *  13 interpolation weights out of range 17 no extra-data file set
 * Calls must come from one thread at a time. */
#ifndef SENNIX_SENNIX_H
#define SENNIX_SENNIX_H

#if defined(SENNIX_BUILDING_LIBRARY)
#define SENNIX_API __attribute__((visibility("default")))
#else
#define SENNIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The library's fault messages go to this callback (standard error when none
 * is set); `context` is handed back unchanged. */
typedef void (*SennixMessageCallback)(const char* text, void* context);
SENNIX_API void SennixSetMessageCallback(SennixMessageCallback callback, void* context);

SENNIX_API int SetHarmonicsFile(const char* path);
SENNIX_API int SetXtradataFile(const char* path);
SENNIX_API int ModelDomain(double* east, double* west, double* north, double* south);
SENNIX_API int CheckIfValidLocation(double latitude, double longitude);

/* selector: 1 height, 2 stream, 3 both, 0 locate only. With interpolate 0 the
 * position is moved to the node used. speed may be NULL. */
SENNIX_API int DoPrediction(int selector, int interpolate, double* latitude, double* longitude,
                            int day, int month, int year, int hour, int minute, int second,
                            double levelOffset, double airPressure, double* height, double* east,
                            double* north, double* speed, double* direction);
/* Arrays hold stepCount doubles each; speeds may be NULL. A count below 1, or any instant
   outside 1700 to 2100, gives 2 and writes nothing. */
SENNIX_API int DoSeriesPrediction(int selector, int interpolate, double* latitude,
                                  double* longitude, int day, int month, int year, int hour,
                                  int minute, int second, double levelOffset, double airPressure,
                                  int stepCount, int stepMinutes, double* heights, double* easts,
                                  double* norths, double* speeds, double* directions);
/* Six doubles each (height, east, north: amplitude and phase) for M2, S2, O1, K1. */
SENNIX_API int GetHarmonicConstants(int interpolate, double* latitude, double* longitude,
                                    double* m2, double* s2, double* o1, double* k1);
SENNIX_API int GetExtraData(double* latitude, double* longitude, int index, double* value);

/* Day of the year, 1 = 1 January; 0 for a month outside 1 to 12. */
SENNIX_API int Date2DayNum(int day, int month, int year);
SENNIX_API const char* DLLVersionInfo(void);

/* Fixed answers for a caller to prove the binding. */
SENNIX_API int Test0A(void);
SENNIX_API float Test0B(void);
SENNIX_API int Test1(int year);
SENNIX_API int Test2(int n);
SENNIX_API float Test3(float x);
SENNIX_API float* Test4(float* x); /* NULL gives NULL */
SENNIX_API const char* Test5(void);

#ifdef __cplusplus
}
#endif

#endif
