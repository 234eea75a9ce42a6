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


def texts(folder):
    """The same words in TEXT and MTEXT, on a layer and in a block of
    non-ASCII names, in R12 (TEXT only), R2000, R2018 and an R2000 file in
    code page ANSI_1251 (there without the letters that code page lacks);
    prints each file with what ezdxf reads back of it."""
    out = []
    for version, encoding in (("R12", None), ("R2000", None), ("R2018", None), ("R2000", "cp1251")):
        doc = ezdxf.new(version)
        if encoding:
            doc.encoding = encoding
        latin = not encoding
        words = "50%%d %%p %%c " + ("\u00dc\u00df " if latin else "") + "\u0416"
        layer = "L\u00e4yer_\u00df" if latin else "\u0421\u043b\u043e\u0439"
        block = "Bl\u00f6ck" if latin else "\u0411\u043b\u043e\u043a"
        msp = doc.modelspace()
        doc.layers.add(layer)
        doc.blocks.new(block).add_point((0, 0))
        msp.add_blockref(block, (0, 0), dxfattribs={"layer": layer})
        msp.add_text("TX " + words, dxfattribs={"insert": (30, 40), "height": 3, "layer": layer})
        if version != "R12":
            msp.add_mtext("MT " + words, dxfattribs={"insert": (0, 40), "char_height": 3})
        path = os.path.join(folder, "%s-%s.dxf" % (version, encoding or "default"))
        doc.saveas(path)
        back = ezdxf.readfile(path)
        out.append({"file": path, "texts": [e.plain_text() for e in back.modelspace() if e.dxftype() in ("TEXT", "MTEXT")],
                    "layer": layer, "block": block})
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "polylines":
        polylines(sys.argv[2])
    elif command == "minsert":
        minsert(sys.argv[2])
    elif command == "texts":
        texts(sys.argv[2])
    elif command == "binary":
        for name in sys.argv[3:]:
            binary(sys.argv[2], name)
    else:
        sys.exit("unknown command " + command)
