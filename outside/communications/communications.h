/* Communications: the outside library of serial-port and AIS functions, with
 * plain C exports that the main program binds by name at their first call
 * (binding/communications_binding.h). Text crosses as 8-bit characters,
 * counts and indices as 16-bit integers.
 *
 * AIS (ais/): a decoder of ITU-R M.1371 messages arriving in !xxVDM and
 * !xxVDO sentences, and the table of the targets heard.
 *
 * Serial ports (serial/): numbered ports (1 = the first) over the platform's
 * serial layer, read a whole received line at a time. */
#pragma once

#include <stdint.h>

#if defined(COMMUNICATIONS_BUILDING_LIBRARY)
#define COMMUNICATIONS_API __attribute__((visibility("default")))
#else
#define COMMUNICATIONS_API
#endif

/* The target record the callers lend to GetAisTarget and GetOwnVessel: texts
 * fixed-length, blank-padded and not terminated; numbers little-endian
 * (IEEE doubles, signed 16-bit integers). Byte offsets: */
#define AIS_RECORD_SIZE 392
enum AisRecordOffset {
  AIS_MMSI = 0,            /* text 16 */
  AIS_IMO = 16,            /* text 16 */
  AIS_CALL_SIGN = 32,      /* text 8 */
  AIS_NAME = 40,           /* text 24 */
  AIS_LATITUDE = 64,       /* double, degrees north */
  AIS_LONGITUDE = 72,      /* double, degrees east */
  AIS_SOG = 80,            /* double, knots (0 when unknown) */
  AIS_COG = 88,            /* double, degrees; negative when unknown */
  AIS_HEADING = 96,        /* double, degrees; negative when unknown */
  AIS_SHIP_TYPE = 104,     /* text 80 */
  AIS_NAV_STATUS = 184,    /* text 32 */
  AIS_UPDATE_TEXT = 216,   /* text 24 */
  AIS_ACCURACY = 240,      /* text 8 */
  AIS_FIX_DEVICE = 248,    /* text 16 */
  AIS_SOG_TEXT = 264,      /* text 8 */
  AIS_COG_TEXT = 272,      /* text 8 */
  AIS_HEADING_TEXT = 280,  /* text 8 */
  AIS_ROT_TEXT = 288,      /* text 8 */
  AIS_DIM_BOW = 296,       /* int16, metres */
  AIS_DIM_STERN = 298,     /* int16 */
  AIS_DIM_PORT = 300,      /* int16 */
  AIS_DIM_STARBOARD = 302, /* int16 */
  AIS_LENGTH_TEXT = 304,   /* text 8 */
  AIS_WIDTH_TEXT = 312,    /* text 8 */
  AIS_DRAFT_TEXT = 320,    /* text 8 */
  AIS_DESTINATION = 328,   /* text 24 */
  AIS_ETA = 352,           /* text 16 */
  AIS_HIGHLIGHT = 368,     /* int16 */
  AIS_FIX_QUALITY = 370,   /* int16: 0 no position, 1 position, 2 high accuracy */
  AIS_CLASS_CODE = 372,    /* int16: 'A', 'B', or 'X' for base stations and aids */
  AIS_SPARE = 374          /* text 16, then 2 filler bytes */
};

#ifdef __cplusplus
extern "C" {
#endif

/* One whole "!" line (a NUL-terminated text). VDM messages enter or change
 * targets in the table, VDO messages the own-vessel data. Returns 1 when the
 * line completed a message that was taken, else 0 (an ignored type, a
 * fragment of a message still incomplete, or a malformed line). */
COMMUNICATIONS_API int16_t DecodeAIS(const char* line);

/* The table's index range: valid indices are 0 to the result - 1 (0 for an
 * empty table). An index whose target has left holds nothing until reused. */
COMMUNICATIONS_API int16_t GetNoAisTargets(void);

/* Fills the AIS_RECORD_SIZE bytes at `record` and returns 1 when `index`
 * holds a target with a known position; returns 0 and leaves the record
 * alone for any other index. */
COMMUNICATIONS_API int16_t GetAisTarget(int16_t index, uint8_t* record);

/* Fills `record` with the own vessel's data from VDO messages and returns 1
 * when there are such data; 0 otherwise. */
COMMUNICATIONS_API int16_t GetOwnVessel(uint8_t* record);

/* Empties the target table and forgets incomplete multi-sentence messages. */
COMMUNICATIONS_API void ClearAis(void);

/* Removes the targets (and the own-vessel data) not heard within `seconds`;
 * a negative or non-finite age removes nothing. Meant to be called on every
 * main-loop tick while AIS input is on, whichever port the sentences come
 * in on. */
COMMUNICATIONS_API void AisTimeout(double seconds);

/* Serial ports. A port number maps to a device through the serial port
 * setting ("1=/dev/ttyUSB0,2=/dev/pts/7"), else to the machine's serial
 * devices in sorted order. */

/* Opens the port for this program alone; nonzero when open, 0 when the port
 * does not exist or is in use. */
COMMUNICATIONS_API int16_t OpenComPort(int16_t port, int32_t baudRate);
/* Closes the port; 1 when it was open. */
COMMUNICATIONS_API int16_t CloseComPort(int16_t port);
/* 1 when the port is open, else 0. */
COMMUNICATIONS_API int16_t ComPortStatus(int16_t port);
/* The next received line, from its "$" or "!" to its line end inclusive, at
 * most `size` (and at most 255) characters, into `buffer` followed by a NUL
 * (so `buffer` holds size + 1 bytes). Returns its length, 0 when no whole
 * line is waiting (a partial line is kept for the next call), -1 when the
 * port is not open or fails. Lines longer than 255 characters are dropped. */
COMMUNICATIONS_API int16_t ComPortRead(int16_t port, char* buffer, int16_t size);
/* Sends `length` bytes unchanged without waiting; returns the count when
 * they went (a first part may follow before any later bytes), 0 when the
 * device takes nothing now (none went: the caller drops or retries them),
 * -1 when the port is not open or fails. A port whose device fails (read or
 * write) is closed: its status is 0 and it opens again once it is back. */
COMMUNICATIONS_API int16_t ComPortWrite(int16_t port, const char* text, int16_t length);
/* The lines a port dropped unread since it opened, -1 when it is not open.
 * A port holds a few seconds of its line (32 KiB for a pseudo-terminal) of
 * what it received and not yet read; past that its oldest lines go. */
COMMUNICATIONS_API int32_t ComPortDropped(int16_t port);
/* The number of serial ports: the highest mapped number or the count of
 * devices present, whichever is larger; 0 for none. */
COMMUNICATIONS_API int16_t TotalComPorts(void);

#ifdef __cplusplus
}
#endif
