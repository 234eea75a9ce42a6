"""The grid-shift copy's peer: ezdxf moves a drawing and reads copies back,
PROJ's cs2cs gives the expected positions.

  shift_peer.py move DX DY IN OUT [IN OUT...]
      translates every modelspace entity of each IN by (DX, DY) and saves OUT.
  shift_peer.py sample OUT
      writes an R2018 drawing in UTM zone 30 of a HATCH (an edge path with
      a line and an ellipse, a polyline path) and an MTEXT in columns (an
      embedded object after group 101).
  shift_peer.py compare JOBS
      JOBS is a JSON list of {"input", "copy", "cs2cs": [args]}. Reads both
      files of each with ezdxf, compares the entity counts of each layout and
      checks every X/Y pair of the copy's ENTITIES section: a position must
      equal cs2cs of the input's within 1 mm; what was copied unchanged must
      be a vector or size, or a polyline's or hatch's (0, 0); a hatch's ellipse edges
      must keep their axes. Prints a JSON list of summaries, one per job.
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


def sample(path):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    h = msp.add_hatch()
    edges = h.paths.add_edge_path()
    edges.add_line((700000, 5600000), (700100, 5600000))
    edges.add_ellipse((700100, 5600100), (50, 0), 0.5)
    h.paths.add_polyline_path([(700200, 5600200), (700300, 5600200), (700300, 5600300)])
    msp.add_mtext_static_columns(["a", "b"], width=10, gutter_width=1, height=20,
                                 dxfattribs={"insert": (700100, 5600200)})
    doc.saveas(path)
    return {"written": path}


def vector(entity, code, embedded, edge):
    """Whether the pair holds a direction or size: an MTEXT's embedded
    object (after its 101) has its direction at 10 and its position at 11; a
    hatch's ellipse edge its axis at 11, a spline edge its tangents at 12
    and 13."""
    if entity == "MTEXT" and embedded:
        return code == 10
    if entity == "HATCH":
        return (edge == 3 and code == 11) or (edge == 4 and code in (12, 13))
    return entity in VECTORS.get(code, ())


def ellipse_axes(doc):
    return [tuple(e.major_axis) for h in doc.modelspace().query("HATCH") for p in h.paths
            if hasattr(p, "edges") for e in p.edges if e.EDGE_TYPE == "EllipseEdge"]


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
    embedded = polyline_path = False
    edge = 0
    for i, tag in enumerate(tags):
        code, value = tag.code, tag.value.strip() if isinstance(tag.value, str) else tag.value
        if entity == "MTEXT" and code == 101:
            embedded = True
        elif entity == "HATCH" and code == 92:
            polyline_path, edge = bool(int(value) & 2), 0
        elif entity == "HATCH" and code == 72 and not polyline_path:
            edge = int(value)
        if code == 0:
            entity = value
            embedded = polyline_path = False
            edge = 0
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
            pairs.append((entity, code, float(value), float(tags[i + 1].value), ocs,
                          vector(entity, code, embedded, edge)))
    return pairs


def compare(src, copy, cs2cs_args):
    a, b = ezdxf.readfile(src), ezdxf.readfile(copy)
    before, after = entity_pairs(src), entity_pairs(copy)
    summary = {"counts": counts(a), "counts_equal": counts(a) == counts(b), "pairs": len(before),
               "pairs_equal": len(before) == len(after), "moved": 0, "kept": 0, "worst_mm": 0.0, "bad": []}
    axes_before, axes_after = ellipse_axes(a), ellipse_axes(b)
    summary["ellipse_axes_kept"] = sum(1 for p, q in zip(axes_before, axes_after) if p == q)
    if len(axes_before) != len(axes_after):
        summary["bad"].append(["HATCH", "ellipse edges", len(axes_before), len(axes_after)])
    if len(before) == len(after):
        feed = "".join(f"{x!r} {y!r}\n" for _, _, x, y, _, _ in before)
        out = subprocess.run(["cs2cs", "-f", "%.6f"] + cs2cs_args, input=feed, capture_output=True, text=True,
                             check=True).stdout.split("\n")
        summary["ocs"] = 0
        for (entity, code, x, y, ocs, vec), (_, code2, x2, y2, _, _), line in zip(before, after, out):
            if ocs:
                summary["ocs"] += 1
                continue
            if code != code2:
                summary["bad"].append([entity, code, "code", code2])
                continue
            if x2 == x and y2 == y:
                summary["kept"] += 1
                if vec or (entity in ("POLYLINE", "HATCH") and x == 0 and y == 0):
                    continue
                summary["bad"].append([entity, code, "kept", x, y])
                continue
            if vec:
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
    if sys.argv[1] == "sample":
        print(json.dumps([sample(sys.argv[2])]))
    elif sys.argv[1] == "move":
        dx, dy, files = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
        print(json.dumps([move(files[i], files[i + 1], dx, dy) for i in range(0, len(files), 2)]))
    else:
        print(json.dumps([compare(j["input"], j["copy"], j["cs2cs"]) for j in json.loads(sys.argv[2])]))
