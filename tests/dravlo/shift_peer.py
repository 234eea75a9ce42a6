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
  shift_peer.py kinds R2018OUT R12OUT
      writes one drawing of every entity kind ezdxf can write in R2018 (in
      UTM zone 30, near 700000 E 5600000 N, upright, some turned) and one of
      the R12 kinds (2D and 3D polylines, polyface and polygon meshes, texts
      and attributes); prints the kinds written.
  shift_peer.py points JOBS
      as compare, each X/Y of every point (codes 10-18, 110-112) of each
      ENTITIES entity compared, Z too: ezdxf translating the input tells
      what is a position (it moves) and what a vector (it stays), a few
      kinds ezdxf can't translate are told by hand; a position must equal
      cs2cs of the input's within 1 mm, a vector must be kept exactly.
      Prints per job the kinds seen, the positions and vectors ezdxf's
      roles ask for, the points the copy moved and kept, and
      what was wrong; with "expect_unknown", the entities that must be
      copied unchanged whole.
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


BASE = (700000.0, 5600000.0)


def at(dx, dy, z=0.0):
    return (BASE[0] + dx, BASE[1] + dy, z)


def kinds(path2018, path12):
    from ezdxf.math import Vec2, Vec3
    from ezdxf.render import mleader

    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    msp.add_point(at(0, 0, 1))
    msp.add_line(at(0, 0), at(10, 5, 2))
    msp.add_circle(at(20, 0), 3)
    msp.add_arc(at(30, 0), 3, 10, 200)
    msp.add_ellipse(at(40, 0), major_axis=(5, 2, 0), ratio=0.4)
    msp.add_solid([at(0, 10), at(5, 10), at(0, 15), at(5, 15)])
    msp.add_trace([at(10, 10), at(15, 10), at(10, 15), at(15, 15)])
    msp.add_3dface([at(20, 10), at(25, 10, 1), at(25, 15, 2), at(20, 15)])
    t = msp.add_text("TEXT", dxfattribs={"height": 2})
    t.set_placement(at(30, 10), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("LEFT", dxfattribs={"height": 2, "insert": at(40, 10), "rotation": 30})
    blk = doc.blocks.new("MARK")
    blk.add_circle((0, 0), 1)
    blk.add_attdef("TAG", (0, 0), dxfattribs={"height": 1})
    ref = msp.add_blockref("MARK", at(50, 10), dxfattribs={"rotation": 20})
    ref.add_auto_attribs({"TAG": "x"})
    a = msp.add_attdef("FREE", at(60, 10), dxfattribs={"height": 1})
    a.embed_mtext(ezdxf.entities.MText.new(dxfattribs={"insert": at(60, 10), "char_height": 1,
                                                        "text_direction": (0.8, 0.6, 0)}))
    msp.add_lwpolyline([at(0, 20)[:2], at(5, 22)[:2], at(9, 20)[:2]], dxfattribs={"elevation": 1})
    msp.add_polyline2d([at(10, 20), at(15, 22), at(19, 20)])
    msp.add_polyline3d([at(20, 20, 1), at(25, 22, 2), at(29, 20, 3)])
    mt = msp.add_mtext("MTEXT\\Pturned", dxfattribs={"insert": at(30, 20), "char_height": 2})
    mt.dxf.text_direction = (0.6, 0.8, 0)
    msp.add_mtext_static_columns(["a", "b"], width=10, gutter_width=1, height=20,
                                 dxfattribs={"insert": at(40, 20)})
    msp.add_ray(at(50, 20), (1, 1, 0))
    msp.add_xline(at(60, 20), (1, -2, 0))
    msp.add_spline([at(0, 30), at(3, 33), at(6, 31), at(9, 35)])
    msp.add_open_spline([at(10, 30), at(13, 33), at(16, 31), at(19, 35)])
    s = msp.add_spline(fit_points=[at(20, 30), at(23, 33), at(26, 31)])
    s.dxf.start_tangent = (1, 0.5, 0)
    s.dxf.end_tangent = (0.5, 1, 0)
    h = msp.add_hatch()
    edges = h.paths.add_edge_path()
    edges.add_line(at(30, 30)[:2], at(35, 30)[:2])
    edges.add_arc(at(35, 32)[:2], 2, 270, 90)
    edges.add_ellipse(at(33, 34)[:2], (2, 0), 0.5, 0, 180)
    edges.add_spline(control_points=[at(31, 34)[:2], at(30, 33)[:2], at(30, 30)[:2]],
                     knot_values=[0, 0, 0, 1, 1, 1], degree=2)
    h.paths.add_polyline_path([at(40, 30)[:2], at(45, 30)[:2], at(45, 35)[:2]])
    h.set_seed_points([at(32, 31)[:2]])
    mp = msp.add_mpolygon()
    mp.paths.add_polyline_path([at(50, 30)[:2], at(55, 30)[:2], at(55, 35)[:2]])
    mp.dxf.offset_vector = (0.5, 0.25)
    mesh = msp.add_mesh()
    with mesh.edit_data() as data:
        data.vertices = [at(0, 40), at(5, 40), at(5, 45, 1), at(0, 45)]
        data.faces = [(0, 1, 2, 3)]
    image_def = doc.add_image_def("photo.png", (640, 480))
    msp.add_image(image_def, at(10, 40), (6.4, 4.8), rotation=15)
    msp.add_wipeout([at(20, 40)[:2], at(25, 40)[:2], at(25, 45)[:2]])
    pdf = doc.add_underlay_def("sheet.pdf", "pdf")
    u = msp.add_underlay(pdf, at(30, 40), scale=2)
    u.boundary_path = [(0, 0), (3, 0), (3, 2)]
    msp.add_linear_dim(base=at(0, 55), p1=at(0, 50), p2=at(10, 50)).render()
    msp.add_aligned_dim(p1=at(20, 50), p2=at(28, 56), distance=2).render()
    msp.add_angular_dim_3p(base=at(35, 55), center=at(30, 50), p1=at(35, 50), p2=at(30, 55)).render()
    msp.add_arc_dim_3p(base=at(45, 55), center=at(40, 50), p1=at(45, 50), p2=at(40, 55)).render()
    msp.add_diameter_dim(center=at(50, 50), radius=3, angle=30).render()
    msp.add_radius_dim(center=at(60, 50), radius=3, angle=30).render()
    msp.add_ordinate_x_dim(feature_location=at(70, 50), offset=(2, 2), origin=at(68, 48)).render()
    msp.add_leader([at(0, 60), at(5, 65), at(8, 65)])
    ml = msp.add_multileader_mtext("Standard")
    ml.set_content("Buoy", char_height=2)
    ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(at(10, 60)[:2])])
    ml.build(insert=Vec2(at(20, 65)[:2]), rotation=10)
    ml.context.plane_origin = Vec3(at(20, 65))
    mb = msp.add_multileader_block("Standard")
    mb.set_content(name="MARK", scale=2)
    mb.add_leader_line(mleader.ConnectionSide.right, [Vec2(at(40, 60)[:2])])
    mb.build(insert=Vec2(at(30, 65)[:2]))
    msp.add_mline([at(50, 60), at(55, 62), at(60, 60)])
    msp.add_helix(radius=2, pitch=1, turns=2).translate(*at(70, 60))
    msp.add_shape("MARK", at(0, 70))
    msp.add_body()
    msp.add_region()
    msp.add_3dsolid()
    msp.add_surface()
    msp.add_extruded_surface(dxfattribs={"sweep_vector": (0, 0, 5),
                                         "reference_vector_for_controlling_twist": (1, 0, 0)})
    msp.add_lofted_surface()
    msp.add_revolved_surface(dxfattribs={"axis_point": at(10, 70), "axis_vector": (0, 1, 0)})
    msp.add_swept_surface(dxfattribs={"reference_vector_for_controlling_twist": (0, 1, 0)})
    msp.new_entity("TOLERANCE", {"insert": at(20, 70), "x_axis_vector": (0.6, 0.8, 0), "content": "%%v"})
    # Paper space: a sheet's viewport and a frame in millimetres.
    sheet = doc.layout("Layout1")
    sheet.add_viewport(center=(150, 100), size=(200, 150), view_center_point=at(30, 30), view_height=80)
    sheet.add_line((10, 10), (280, 10))
    doc.saveas(path2018)

    r12 = ezdxf.new("R12")
    m12 = r12.modelspace()
    m12.add_line(at(0, 0), at(10, 5))
    m12.add_polyline2d([at(0, 10), at(5, 12), at(9, 10)], dxfattribs={"elevation": (0, 0, 2)})
    m12.add_polyline3d([at(10, 10, 1), at(15, 12, 2)])
    face = m12.add_polyface()
    face.append_face([at(20, 10), at(25, 10), at(25, 15)])
    grid = m12.add_polymesh((2, 2))
    for i in range(2):
        for j in range(2):
            grid.set_mesh_vertex((i, j), at(30 + i, 10 + j, i + j))
    t = m12.add_text("R12", dxfattribs={"height": 2})
    t.set_placement(at(40, 10), align=ezdxf.enums.TextEntityAlignment.TOP_RIGHT)
    b12 = r12.blocks.new("MARK")
    b12.add_attdef("TAG", (0, 0))
    m12.add_blockref("MARK", at(50, 10)).add_auto_attribs({"TAG": "y"})
    m12.add_circle(at(60, 10), 2)
    m12.add_arc(at(70, 10), 2, 0, 90)
    m12.add_solid([at(0, 20), at(5, 20), at(0, 25)])
    m12.add_3dface([at(10, 20), at(15, 20), at(15, 25, 3)])
    r12.saveas(path12)
    return {"R2018": sorted({e.dxftype() for e in msp}), "R12": sorted({e.dxftype() for e in m12})}


# Kinds ezdxf can't translate, told by hand: the X codes that are vectors.
BY_HAND = {"SHAPE": set(), "PDFUNDERLAY": {11}, "DWFUNDERLAY": {11}, "DGNUNDERLAY": {11}, "EXTRUDEDSURFACE": {10, 11},
           "REVOLVEDSURFACE": {11}, "SWEPTSURFACE": {11}, "LOFTEDSURFACE": set(), "SURFACE": set(),
           "BODY": set(), "REGION": set(), "3DSOLID": set()}
POINT_CODES = set(range(10, 19)) | {110, 111, 112}


def point_tags(path):
    """{handle: (kind, [(code, (x, y, z), where), ...])} of the ENTITIES
    section; where is "embedded" past an entity's 101, "seed" for a hatch's
    seed points (past its 98), else ""."""
    from ezdxf.lldxf.tagger import tag_compiler
    with open(path, "rb") as f:
        text = f.read().decode("cp1252", errors="replace").replace("\r\n", "\n")
    entities = {}
    inside = False
    section_start = False
    current = None
    for tag in tag_compiler(iter(ascii_tags_loader(io.StringIO(text)))):
        if tag.code == 0:
            section_start = tag.value == "SECTION"
            if tag.value == "ENDSEC":
                inside = False
            current = [tag.value, [], None] if inside else None
            where = ""
            continue
        if tag.code == 2 and section_start:
            inside = tag.value == "ENTITIES"
        section_start = False
        if current is None:
            continue
        if tag.code == 5 and current[2] is None:
            current[2] = tag.value
            entities[tag.value] = (current[0], current[1])
        elif tag.code in POINT_CODES:
            value = tuple(tag.value) + (0.0,) * (3 - len(tag.value))
            current[1].append((tag.code, value, where))
        elif tag.code == 101:
            where = "embedded"
        elif tag.code == 98 and current[0] in ("HATCH", "MPOLYGON"):
            where = "seed"
    return entities


def points(src, copy, cs2cs_args, dx=1000.0, dy=2000.0, expect_unknown=()):
    import os
    import tempfile
    moved_doc = ezdxf.readfile(src)
    untranslated = collections.Counter()
    for e in list(moved_doc.modelspace()) + list(moved_doc.layout("Layout1") if "Layout1" in moved_doc.layouts else []):
        try:
            e.translate(dx, dy, 0)
        except Exception:
            untranslated[e.dxftype()] += 1
    with tempfile.TemporaryDirectory() as folder:
        moved_path = os.path.join(folder, "moved.dxf")
        moved_doc.saveas(moved_path)
        moved = point_tags(moved_path)
    before, after = point_tags(src), point_tags(copy)
    a, b = ezdxf.readfile(src), ezdxf.readfile(copy)
    # Paper space holds sheet co-ordinates, no grid positions: kept.
    sheet = {e.dxf.handle for layout in a.layouts if layout.is_any_paperspace for e in layout}
    summary = {"counts_equal": counts(a) == counts(b), "kinds": sorted({k for k, _ in before.values()}),
               "positions": 0, "vectors": 0, "moved": 0, "kept": 0, "worst_mm": 0.0, "bad": [],
               "untranslated": dict(untranslated)}
    jobs = []
    for handle, (kind, tags) in before.items():
        if handle not in after or len(after[handle][1]) != len(tags):
            summary["bad"].append([kind, handle, "points", len(tags), len(after.get(handle, ("", []))[1])])
            continue
        translated = moved.get(handle, (kind, []))[1]
        for i, (code, p, where) in enumerate(tags):
            code2, q, _ = after[handle][1][i]
            if code2 != code:
                summary["bad"].append([kind, handle, code, "code", code2])
                continue
            if kind in expect_unknown or handle in sheet:
                role = "vector"
            elif where == "seed" or (where == "embedded" and kind in ("ATTRIB", "ATTDEF")):
                # Points ezdxf's translation leaves: a hatch's seed points
                # and an attribute's embedded MTEXT insertion point are
                # positions, that MTEXT's direction (11) a vector.
                role = "vector" if code == 11 else "position"
            elif kind in BY_HAND and untranslated.get(kind):
                role = "vector" if code in BY_HAND[kind] else "position"
            elif len(translated) == len(tags) and translated[i][0] == code:
                t = translated[i][1]
                if all(abs(u - v) < 1e-12 for u, v in zip(t, p)):
                    role = "vector"
                elif abs(t[0] - p[0] - dx) < 1e-6 and abs(t[1] - p[1] - dy) < 1e-6:
                    role = "position"
                else:
                    summary["bad"].append([kind, handle, code, "ezdxf's translation changed it otherwise", p, t])
                    continue
            else:
                summary["bad"].append([kind, handle, code, "no translation to compare"])
                continue
            if q[2] != p[2]:
                summary["bad"].append([kind, handle, code, "z changed", p, q])
            # What the copy did, to be told against what ezdxf's roles ask.
            summary["kept" if q == p else "moved"] += 1
            if role == "vector":
                summary["vectors"] += 1
                if q != p:
                    summary["bad"].append([kind, handle, code, "vector moved", p, q])
            elif p[0] == 0 and p[1] == 0 and q == p:
                # A point left at (0, 0), such as a dimension's unused
                # one, no grid takes: copied as it is.
                summary["zero"] = summary.get("zero", 0) + 1
            else:
                summary["positions"] += 1
                jobs.append((kind, handle, code, p, q))
    if jobs:
        feed = "".join(f"{p[0]!r} {p[1]!r}\n" for _, _, _, p, _ in jobs)
        out = subprocess.run(["cs2cs", "-f", "%.6f"] + cs2cs_args, input=feed, capture_output=True, text=True,
                             check=True).stdout.split("\n")
        for (kind, handle, code, p, q), line in zip(jobs, out):
            ex, ey = (float(v) for v in line.split()[:2])
            error = max(abs(ex - q[0]), abs(ey - q[1])) * 1000
            summary["worst_mm"] = max(summary["worst_mm"], error)
            if error > 1:
                summary["bad"].append([kind, handle, code, "off", p, q, [ex, ey]])
    summary["bad"] = summary["bad"][:20]
    return summary


if __name__ == "__main__":
    if sys.argv[1] == "sample":
        print(json.dumps([sample(sys.argv[2])]))
    elif sys.argv[1] == "kinds":
        print(json.dumps([kinds(sys.argv[2], sys.argv[3])]))
    elif sys.argv[1] == "points":
        print(json.dumps([points(j["input"], j["copy"], j["cs2cs"], expect_unknown=j.get("expect_unknown", ()))
                          for j in json.loads(sys.argv[2])]))
    elif sys.argv[1] == "move":
        dx, dy, files = float(sys.argv[2]), float(sys.argv[3]), sys.argv[4:]
        print(json.dumps([move(files[i], files[i + 1], dx, dy) for i in range(0, len(files), 2)]))
    else:
        print(json.dumps([compare(j["input"], j["copy"], j["cs2cs"]) for j in json.loads(sys.argv[2])]))
