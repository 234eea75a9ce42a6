"""The grid-shift copy's peer: ezdxf moves a drawing and reads copies back,
PROJ's cs2cs gives the expected positions.

  shift_peer.py move DX DY IN OUT [IN OUT...]
      translates every modelspace entity of each IN by (DX, DY) and saves OUT.
  shift_peer.py compare JOBS
      JOBS is a JSON list of {"input", "copy", "cs2cs": [args]}. Reads both
      files of each with ezdxf, compares the entity counts of each layout and
      checks every X/Y pair of the copy's ENTITIES section: a position must
      equal cs2cs of the input's within 1 mm; what was copied unchanged must
      be a vector or size, or a polyline's (0, 0). Prints a JSON list of
      summaries, one per job.
"""
import collections
import io
import json
import subprocess
import sys

import ezdxf
from ezdxf.lldxf.tagger import ascii_tags_loader

VECTORS = {
    11: {"MTEXT", "ELLIPSE", "RAY", "XLINE", "IMAGE", "WIPEOUT", "TOLERANCE"},
    12: {"IMAGE", "WIPEOUT", "SPLINE", "MLINE"},
    13: {"IMAGE", "WIPEOUT", "SPLINE", "MLINE"},
    14: {"IMAGE", "WIPEOUT"},
}


def move(src, dst, dx, dy):
    doc = ezdxf.readfile(src)
    unmoved = collections.Counter()
    for e in doc.modelspace():
        try:
            e.translate(dx, dy, 0)
        except (NotImplementedError, AttributeError, TypeError):
            unmoved[e.dxftype()] += 1
    doc.saveas(dst)
    return {"unmoved": unmoved}


def counts(doc):
    result = {}
    for layout in doc.layouts:
        result[layout.name] = dict(collections.Counter(e.dxftype() for e in layout))
    return result


def tilted(tags):
    """Whether an entity's own tags give it an extrusion other than +Z."""
    values = {t.code: float(t.value) for t in tags if t.code in (210, 220, 230)}
    return bool(values) and (abs(values.get(210, 0)) > 1e-12 or abs(values.get(220, 0)) > 1e-12)


def entity_pairs(path):
    """(entity, code, x, y, ocs) of every X/Y pair in the ENTITIES section;
    ocs marks the points of an entity in a tilted plane (a vertex takes its
    polyline's plane), whose values are no grid positions."""
    with open(path, "rb") as f:
        text = f.read().decode("cp1252", errors="replace")
    tags = list(ascii_tags_loader(io.StringIO(text)))
    pairs = []
    inside = False
    entity = ""
    ocs = polyline_ocs = False
    for i, tag in enumerate(tags):
        code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
        if code == 0:
            entity = value
            own = []
            for t in tags[i + 1:]:
                if t.code == 0:
                    break
                own.append(t)
            ocs = tilted(own)
            if entity == "POLYLINE":
                polyline_ocs = ocs
            elif entity == "VERTEX":
                ocs = polyline_ocs
            if value == "ENDSEC":
                inside = False
        elif code == 2 and i > 0 and tags[i - 1].code == 0 and tags[i - 1].value.strip() == "SECTION":
            inside = value == "ENTITIES"
        elif inside and 10 <= code <= 18 and i + 1 < len(tags) and tags[i + 1].code == code + 10:
            pairs.append((entity, code, float(value), float(tags[i + 1].value), ocs))
    return pairs


def compare(src, copy, cs2cs_args):
    a, b = ezdxf.readfile(src), ezdxf.readfile(copy)
    before, after = entity_pairs(src), entity_pairs(copy)
    summary = {"counts": counts(a), "counts_equal": counts(a) == counts(b), "pairs": len(before),
               "pairs_equal": len(before) == len(after), "moved": 0, "kept": 0, "worst_mm": 0.0, "bad": []}
    if len(before) == len(after):
        feed = "".join(f"{x!r} {y!r}\n" for _, _, x, y, _ in before)
        out = subprocess.run(["cs2cs", "-f", "%.6f"] + cs2cs_args, input=feed, capture_output=True, text=True,
                             check=True).stdout.split("\n")
        summary["ocs"] = 0
        for (entity, code, x, y, ocs), (_, code2, x2, y2, _), line in zip(before, after, out):
            if ocs:
                summary["ocs"] += 1
                continue
            if code != code2:
                summary["bad"].append([entity, code, "code", code2])
                continue
            if x2 == x and y2 == y:
                summary["kept"] += 1
                if entity in VECTORS.get(code, ()) or (entity == "POLYLINE" and x == 0 and y == 0):
                    continue
                summary["bad"].append([entity, code, "kept", x, y])
                continue
            if entity in VECTORS.get(code, ()):
                summary["bad"].append([entity, code, "vector moved", x, y, x2, y2])
                continue
            ex, ey = (float(v) for v in line.split()[:2])
            error = max(abs(ex - x2), abs(ey - y2)) * 1000
            summary["moved"] += 1
            summary["worst_mm"] = max(summary["worst_mm"], error)
            if error > 1:
                summary["bad"].append([entity, code, "off", x, y, x2, y2, ex, ey])
    summary["bad"] = summary["bad"][:10]
    return summary


if __name__ == "__main__":
    if sys.argv[1] == "move":
        dx, dy, files = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
        print(json.dumps([move(files[i], files[i + 1], dx, dy) for i in range(0, len(files), 2)]))
    else:
        print(json.dumps([compare(j["input"], j["copy"], j["cs2cs"]) for j in json.loads(sys.argv[2])]))
