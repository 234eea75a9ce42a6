#!/usr/bin/python3
"""Reads an NMEA log and prints, for each sentence that gives a position fix,
one JSON line as python3-nmea2 parses it: the line number, the sentence type,
latitude and longitude in degrees, and for RMC the speed and course.

A sentence is a fix when: GGA has a fix quality above 0, both coordinates,
and satellite and HDOP fields that are numbers or empty (not known); GLL has both coordinates and, where it has a status
field, "A"; RMC has status "A" and both coordinates."""
import json
import sys

import pynmea2


def number(text):
    try:
        float(text)
        return True
    except (TypeError, ValueError):
        return False


def number_or_empty(text):
    return text == "" or number(text)


def main(path):
    with open(path, "rb") as f:
        for n, raw in enumerate(f, 1):
            line = raw.decode("latin-1").strip()
            if not line.startswith("$") or len(line) > 255:
                continue
            try:
                msg = pynmea2.parse(line, check=True)
            except pynmea2.ParseError:
                continue
            if isinstance(msg, pynmea2.ProprietarySentence):
                continue
            kind = msg.sentence_type
            out = None
            if kind == "GGA":
                if number(msg.gps_qual) and float(msg.gps_qual) > 0 and number(msg.lat) and number(msg.lon) \
                        and number_or_empty(msg.num_sats) and number_or_empty(msg.horizontal_dil):
                    out = {}
            elif kind == "GLL":
                status = getattr(msg, "status", None)
                has_status = len(msg.data) >= 6
                if number(msg.lat) and number(msg.lon) and (not has_status or status == "A"):
                    out = {}
            elif kind == "RMC":
                if msg.status == "A" and number(msg.lat) and len(msg.lat) > 2 and number(msg.lon) and len(msg.lon) > 3:
                    out = {}
                    if number(msg.spd_over_grnd):
                        out["speed"] = float(msg.spd_over_grnd)
                    if number(msg.true_course):
                        out["course"] = round(float(msg.true_course))
            if out is not None:
                out.update({"line": n, "sentence": kind, "lat": msg.latitude, "lon": msg.longitude})
                print(json.dumps(out))


if __name__ == "__main__":
    main(sys.argv[1])
