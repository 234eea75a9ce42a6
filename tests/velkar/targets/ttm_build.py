#!/usr/bin/python3
"""Builds $RATTM sentences with python3-nmea2 (pynmea2): one JSON list of the
fifteen data fields a line on standard input, one sentence with its checksum
a line on standard output. With --parse, reads sentences instead and prints
the parsed distance, speed, CPA and TCPA fields with the unit letter."""
import json
import sys

import pynmea2

if len(sys.argv) > 1 and sys.argv[1] == "--parse":
    for line in sys.stdin:
        msg = pynmea2.parse(line.strip(), check=True)
        print(json.dumps([float(msg.distance), float(msg.speed), float(msg.dist_cpa),
                          float(msg.time_cpa), msg.dist_unit]))
else:
    for line in sys.stdin:
        fields = [str(f) for f in json.loads(line)]
        print(pynmea2.TTM("RA", "TTM", fields).render())
