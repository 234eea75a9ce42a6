#!/usr/bin/python3
"""Drawings made with ezdxf, and what ezdxf draws of them, for the DXF reader.

  ezdxf_corpus.py OUT_DIR

Writes the same figures as R12 to R2018 drawings, ASCII and binary, into
OUT_DIR, splicing in as text what ezdxf does not write itself (a preview
image section, an ACDSDATA section), then reads each file back with ezdxf and
writes OUT_DIR/corpus.json: per drawing the figures as ezdxf draws them, in
modelspace order with every INSERT exploded in place (world arc ends and
middles, ellipses of unevenly scaled circles and arcs, outlines of faces and
polyface faces, texts with their rotation and plain words), the count of
each entity kind and the extents.
"""
import json
import logging
import math
import os
import re
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.math import Vec3

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]
BINARY = ["R12", "R2000", "R2018"]

THUMBNAIL = "0\nSECTION\n2\nTHUMBNAILIMAGE\n90\n4\n310\n00000000\n0\nENDSEC\n"
ACDSDATA = ("0\nSECTION\n2\nACDSDATA\n70\n2\n71\n6\n0\nACDSSCHEMA\n90\n0\n1\nAcDb3DSolid_ASM_Data\n"
            "2\nAcDbDs::ID\n280\n10\n91\n8\n0\nACDSRECORD\n90\n0\n2\nAcDbDs::ID\n280\n10\n320\n1F\n"
            "2\nASM_Data\n280\n15\n94\n4\n310\n00000000\n0\nENDSEC\n")


def blocks(doc, version):
    b = doc.blocks.new("PART", base_point=(1, 1))
    b.add_line((1, 1), (4, 1))
    b.add_arc((3, 2), 1, 0, 90)
    b.add_circle((2, 4), 0.5)
    b.add_solid([(5, 1), (6, 1), (5, 2), (6, 2)])
    b.add_polyline2d([(1, 5), (3, 5), (3, 6)])
    b.add_point((2, 2))
    n = doc.blocks.new("NEST")
    n.add_blockref("PART", (2, 0), dxfattribs={"xscale": 1, "yscale": -1, "rotation": 45})
    n.add_line((0, 0), (0, 3))
    t = doc.blocks.new("LABEL")
    t.add_text("Block text", dxfattribs={"insert": (0, 0), "height": 1})


def figures(doc, version):
    msp = doc.modelspace()
    # A frame that holds everything else: the drawing's extents.
    for a, b in [((-100, -100), (200, -100)), ((200, -100), (200, 200)), ((200, 200), (-100, 200)),
                 ((-100, 200), (-100, -100))]:
        msp.add_line(a, b)
    msp.add_line((0, 0), (10, 5), dxfattribs={"color": 3})
    msp.add_point((3, 4))
    msp.add_circle((20, 0), 3)
    msp.add_arc((30, 0), 2, 10, 100)
    # Object planes seen from below: the x axis points west.
    msp.add_arc((-5, 0), 1, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((-8, 2), 1.5, 200, 30, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_circle((-8, 2), 1.5, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_text("Plain", dxfattribs={"insert": (1, 1), "height": 2, "rotation": 30})
    # SOLID and TRACE give their corners as two pairs across; 3DFACE in order.
    msp.add_solid([(0, 10), (9, 10), (0, 19), (9, 19)])
    msp.add_solid([(12, 10), (19, 10), (12, 17)])
    msp.add_trace([(20, 10), (29, 10), (20, 19), (29, 19)])
    msp.add_3dface([(40, 10, 0), (49, 10, 0), (49, 19, 0), (40, 19, 0)])
    face = msp.add_polyface()
    face.append_face([(0, 60), (10, 60), (10, 70), (0, 70)])
    face.append_face([(20, 60), (30, 60), (30, 70)])
    face.append_face([(10, 60), (20, 60), (20, 70), (10, 70)])
    face.optimize()
    msp.add_polyline2d([(0, 30), (10, 30), (10, 40)], close=True)
    msp.add_polyline3d([(0, 50, 0), (10, 50, 5), (12, 55, 1)])
    # Inserts: turned, mirrored in x and in y, scaled unevenly, nested, and
    # placed in a plane seen from below.
    msp.add_blockref("PART", (50, 50), dxfattribs={"rotation": 30})
    msp.add_blockref("PART", (70, 50), dxfattribs={"xscale": -1})
    msp.add_blockref("PART", (90, 50), dxfattribs={"yscale": -1, "rotation": 20})
    msp.add_blockref("PART", (110, 50), dxfattribs={"xscale": 2, "yscale": 1})
    msp.add_blockref("PART", (50, 100), dxfattribs={"xscale": 0.5, "yscale": 1.5, "rotation": 60})
    msp.add_blockref("NEST", (80, 100), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90})
    msp.add_blockref("PART", (-50, 50), dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_blockref("LABEL", (120, 120), dxfattribs={"rotation": 15, "xscale": 2, "yscale": 2})
    if version == "R12":
        return
    msp.add_lwpolyline([(0, 80, 0, 0, 0.5), (10, 80, 0, 0, 0), (10, 90, 0, 0, -1)], format="xyseb",
                       close=True)
    msp.add_lwpolyline([(40, 0), (50, 5), (60, 0)], dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_mtext("{\\fArial|b1;Bold} \\C1;red\\Pline two %%d\\P\\S1/2; half",
                  dxfattribs={"insert": (30, 30), "char_height": 2, "rotation": 15})
    msp.add_mtext("Turned", dxfattribs={"insert": (40, 30), "char_height": 1, "text_direction": (0, 1, 0)})
    if version == "R2018":
        msp.add_mtext_static_columns(["a", "b"], width=10, gutter_width=1, height=20,
                                     dxfattribs={"insert": (100, 150), "char_height": 1})


def splice(path, version):
    """The sections AutoCAD writes and ezdxf does not: a preview before the
    entities, ACDSDATA at the end."""
    with open(path, newline="") as f:
        text = f.read()
    lines = text.replace("\r\n", "\n").split("\n")
    pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    out = []
    for i, (code, value) in enumerate(pairs):
        if code == "0" and value == "SECTION" and i + 1 < len(pairs) and pairs[i + 1][1] == "ENTITIES":
            out.append(THUMBNAIL)
        if code == "0" and value == "EOF":
            out.append(ACDSDATA)
        out.append("%s\n%s\n" % (code, value))
    with open(path, "w", newline="") as f:
        f.write("".join(out))


def p2(v):
    return [v.x, v.y]


def drawn(e, out):
    """What ezdxf draws of one entity, INSERTs exploded in place."""
    t = e.dxftype()
    if t == "INSERT":
        for v in e.virtual_entities():
            if v.dxftype() != "ATTDEF":
                drawn(v, out)
        return
    if t == "LINE":
        out.append({"kind": "LINE", "points": [p2(e.dxf.start), p2(e.dxf.end)]})
    elif t == "POINT":
        out.append({"kind": "POINT", "points": [p2(e.dxf.location)]})
    elif t == "CIRCLE":
        out.append({"kind": "CIRCLE", "centre": p2(e.ocs().to_wcs(e.dxf.center)), "radius": e.dxf.radius})
    elif t == "ARC":
        ocs = e.ocs()
        c, r = e.dxf.center, e.dxf.radius
        s, f = e.dxf.start_angle, e.dxf.end_angle
        sweep = (f - s) % 360 or 360
        m = math.radians(s + sweep / 2)
        mid = ocs.to_wcs(Vec3(c.x + r * math.cos(m), c.y + r * math.sin(m), c.z))
        out.append({"kind": "ARC", "ends": [p2(e.start_point), p2(e.end_point)], "mid": p2(mid),
                    "centre": p2(ocs.to_wcs(c)), "radius": r})
    elif t == "ELLIPSE":
        full = math.isclose((e.dxf.end_param - e.dxf.start_param) % math.tau, 0, abs_tol=1e-9)
        item = {"kind": "ELLIPSE", "centre": p2(e.dxf.center), "major": p2(e.dxf.major_axis),
                "ratio": e.dxf.ratio, "full": full}
        if not full:
            item["ends"] = [p2(e.start_point), p2(e.end_point)]
        out.append(item)
    elif t in ("TEXT", "MTEXT"):
        if t == "TEXT":
            words, rotation = e.dxf.text, e.dxf.rotation
            at = e.ocs().to_wcs(e.dxf.insert)
        else:
            words, rotation, at = e.plain_text(), e.get_rotation(), e.dxf.insert
        out.append({"kind": "TEXT", "points": [p2(at)], "rotation": rotation, "text": words})
    elif t == "LWPOLYLINE":
        out.append({"kind": "POLY", "points": [p2(v) for v in e.vertices_in_wcs()]})
    elif t == "POLYLINE":
        if e.is_poly_face_mesh:
            for face in e.faces():
                out.append({"kind": "POLY", "points": [p2(v.dxf.location) for v in face[:-1]]})
        else:
            ocs = e.ocs()
            out.append({"kind": "POLY", "points": [p2(ocs.to_wcs(v)) for v in e.points()]})
    elif t in ("SOLID", "TRACE", "3DFACE"):
        out.append({"kind": "FACE", "points": [p2(v) for v in e.wcs_vertices()]})


def describe(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    items = []
    counts = {}
    for e in msp:
        counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
        drawn(e, items)
    box = bbox.extents(e for e in msp if e.dxftype() not in ("TEXT", "MTEXT"))
    return {"file": os.path.basename(path), "figures": items, "counts": counts,
            "extents": [p2(box.extmin), p2(box.extmax)]}


def main():
    logging.getLogger("matplotlib.font_manager").setLevel(logging.ERROR)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    drawings = []
    for version in VERSIONS:
        doc = ezdxf.new(version)
        blocks(doc, version)
        figures(doc, version)
        ascii_path = os.path.join(folder, "corpus_%s.dxf" % version)
        doc.saveas(ascii_path)
        splice(ascii_path, version)
        drawings.append(describe(ascii_path))
        if version in BINARY:
            binary_path = os.path.join(folder, "corpus_%s_binary.dxf" % version)
            doc.saveas(binary_path, fmt="bin")
            drawings.append(describe(binary_path))
    with open(os.path.join(folder, "corpus.json"), "w") as f:
        json.dump(drawings, f)
    print("%d drawings in %s" % (len(drawings), folder))


if __name__ == "__main__":
    main()
