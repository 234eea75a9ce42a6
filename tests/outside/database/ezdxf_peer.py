#!/usr/bin/python3
"""What ezdxf makes of a drawing, for the DXF reader's tests.

  polylines FILE      world vertices and bulge arcs of each modelspace polyline
  minsert FILE        the virtual entities of each placement of the first INSERT
  binary DIR IN...    a binary copy of each IN, as DIR/<its name>.bin.dxf
"""
import json
import os
import sys

import ezdxf
from ezdxf.math import Vec3, bulge_to_arc


def polylines(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        if e.dxftype() not in ("POLYLINE", "LWPOLYLINE"):
            continue
        ocs = e.ocs()
        if e.dxftype() == "LWPOLYLINE":
            elevation = e.dxf.elevation
            pts = [(Vec3(x, y, elevation), b) for x, y, _s, _e, b in e.get_points()]
        else:
            elevation = e.dxf.elevation.z
            pts = [(Vec3(v.dxf.location.x, v.dxf.location.y, elevation), v.dxf.bulge) for v in e.vertices]
        closed = e.is_closed
        arcs = []
        for i, (p, bulge) in enumerate(pts):
            if bulge == 0 or (i + 1 == len(pts) and not closed):
                continue
            q = pts[(i + 1) % len(pts)][0]
            centre, _a, _b, radius = bulge_to_arc(p, q, bulge)
            arcs.append({"from": i, "centre": list(ocs.to_wcs(Vec3(centre.x, centre.y, elevation))), "radius": radius})
        out.append({"handle": e.dxf.get("handle", ""), "closed": closed,
                    "vertices": [list(ocs.to_wcs(p)) for p, _b in pts], "arcs": arcs})
    json.dump(out, sys.stdout)


def minsert(path):
    doc = ezdxf.readfile(path)
    insert = next(e for e in doc.modelspace() if e.dxftype() == "INSERT")
    out = []
    for placement in insert.multi_insert():
        for v in placement.virtual_entities():
            item = {"type": v.dxftype()}
            if v.dxftype() == "CIRCLE":
                item["centre"] = list(v.ocs().to_wcs(v.dxf.center))
                item["radius"] = v.dxf.radius
            elif v.dxftype() == "POLYLINE":
                ocs = v.ocs()
                item["vertices"] = [list(ocs.to_wcs(x.dxf.location)) for x in v.vertices]
            out.append(item)
    json.dump(out, sys.stdout)


def binary(folder, src):
    dst = os.path.join(folder, os.path.basename(src) + ".bin.dxf")
    doc = ezdxf.readfile(src)
    # ezdxf 0.18 can't write proxy graphics in binary form; they are nothing the reader keeps.
    for e in doc.entitydb.values():
        if getattr(e, "proxy_graphic", None) is not None:
            e.proxy_graphic = None
    doc.saveas(dst, fmt="bin")


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "polylines":
        polylines(sys.argv[2])
    elif command == "minsert":
        minsert(sys.argv[2])
    elif command == "binary":
        for name in sys.argv[3:]:
            binary(sys.argv[2], name)
    else:
        sys.exit("unknown command " + command)
