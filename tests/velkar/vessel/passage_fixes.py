#!/usr/bin/env python3
"""Prints, for each position sentence of an NMEA log that has a valid fix,
its time of day in hundredths of a second and its latitude and longitude in
degrees as python3-nmea2 reads them, one line each: "centiseconds lat lon"."""
import sys

import pynmea2


def main(path):
    with open(path, encoding="ascii", errors="replace") as log:
        for line in log:
            line = line.strip()
            if not line.startswith("$"):
                continue
            try:
                msg = pynmea2.parse(line, check=True)
            except pynmea2.ParseError:
                continue
            kind = msg.sentence_type
            if kind == "GGA" and int(msg.gps_qual or 0) > 0:
                t = msg.timestamp
            elif kind == "RMC" and msg.status == "A":
                t = msg.timestamp
            else:
                continue
            centis = ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.microsecond // 10000
            print("%d %.9f %.9f" % (centis, msg.latitude, msg.longitude))


if __name__ == "__main__":
    main(sys.argv[1])
