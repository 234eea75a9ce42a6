"""Where ezdxf's drawing add-on puts each line of a text, for the table of
text alignments: prints a JSON list of {"mtext", "h", "v", "offsets"}, h and
v the DXF codes (TEXT's 72 and 73; an MTEXT's column 0-2 and row 3 top,
2 middle, 1 bottom), offsets each line's baseline start from the anchor
(x along the text, y up). The widths and font measures are the arguments:

  text_peer.py CAP X_HEIGHT DESCENDER WIDTH [WIDTH...]
"""
import json
import sys

from ezdxf.addons.drawing import text
from ezdxf.enums import MAP_TEXT_ENUM_TO_ALIGN_FLAGS
from ezdxf.tools.fonts import FontMeasurements

cap, x_height, descender = (float(v) for v in sys.argv[1:4])
widths = [float(v) for v in sys.argv[4:]]
font = FontMeasurements(baseline=0, cap_height=cap, x_height=x_height, descender_height=descender)


def offsets(alignment, lines, spacing):
    (ax, ay), xs, ys = text._apply_alignment(alignment, lines, spacing, None, font)
    return [[x - ax, y - ay] for x, y in zip(xs, ys)]


cases = []
for attachment, alignment in text.DXF_MTEXT_ALIGNMENT_TO_ALIGNMENT.items():
    cases.append({"mtext": True, "h": (attachment - 1) % 3, "v": 3 - (attachment - 1) // 3,
                  "offsets": offsets(alignment, widths, cap * text.DEFAULT_LINE_SPACING)})
for enum, alignment in text.DXF_TEXT_ALIGNMENT_TO_ALIGNMENT.items():
    h, v = MAP_TEXT_ENUM_TO_ALIGN_FLAGS[enum]
    cases.append({"mtext": False, "h": h, "v": v, "offsets": offsets(alignment, widths[:1], 0)})
print(json.dumps(cases))
