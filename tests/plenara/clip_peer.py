# Polygon cases for the clipper with shapely's answers.
#
#   clip_peer.py SEED
#
# Prints one block per case:
#   K kind degenerate          (degenerate 1: a vertex lies on a clip edge, or
#                              a side runs along one through its corners)
#   C n x y ...                the clip ring, closed (first point again)
#   S n x y ...                the subject polygon
#   A area perimeter           shapely's intersection area, the subject's perimeter
#   Q x y inside               points away from the subject's edges
import math
import random
import sys

from shapely.geometry import Point, Polygon

rnd = random.Random(int(sys.argv[1]))
LEFT, BOTTOM, RIGHT, TOP = 200.0, 300.0, 800.0, 700.0


def view(turn_degrees):
    corners = [(LEFT, BOTTOM), (LEFT, TOP), (RIGHT, TOP), (RIGHT, BOTTOM)]
    if turn_degrees:
        a = math.radians(turn_degrees)
        cx, cy = (LEFT + RIGHT) / 2, (BOTTOM + TOP) / 2
        corners = [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
                    cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in corners]
    return corners + [corners[0]]


def star(cx, cy, rmin, rmax, n):
    angles = sorted(rnd.uniform(0, 2 * math.pi) for _ in range(n))
    pts = []
    for a in angles:
        r = rnd.uniform(rmin, rmax)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def snap(pts):
    """Puts some vertices exactly on the view's edges (their own lines)."""
    out = list(pts)
    for i in rnd.sample(range(len(out)), max(1, len(out) // 4)):
        x, y = out[i]
        side = rnd.randrange(4)
        if side == 0:
            x = LEFT
        elif side == 1:
            x = RIGHT
        elif side == 2:
            y = BOTTOM
        else:
            y = TOP
        if LEFT <= x <= RIGHT and BOTTOM <= y <= TOP:
            out[i] = (x, y)
    return out


def emit(kind, degenerate, clip, subject, points=30):
    poly = Polygon(subject)
    if not poly.is_valid:
        return False
    ring = Polygon(clip)
    print("K", kind, degenerate)
    print("C", len(clip), " ".join("%.17g %.17g" % p for p in clip))
    print("S", len(subject), " ".join("%.17g %.17g" % p for p in subject))
    print("A %.17g %.17g" % (poly.intersection(ring).area, poly.length))
    minx, miny, maxx, maxy = poly.bounds
    shown = 0
    while shown < points:
        x, y = rnd.uniform(minx - 20, maxx + 20), rnd.uniform(miny - 20, maxy + 20)
        pt = Point(x, y)
        if poly.exterior.distance(pt) < 0.01:
            continue
        print("Q %.17g %.17g %d" % (x, y, 1 if poly.contains(pt) else 0))
        shown += 1
    return True


def cases(kind, count, make):
    made = 0
    while made < count:
        if make():
            made += 1


# Random concave polygons across the view, upright and turned by 30 degrees.
for turn in (0, 30):
    cases("random%d" % turn, 60, lambda: emit(
        "random", 0, view(turn),
        star(rnd.uniform(0, 1000), rnd.uniform(100, 900), 30, 450, rnd.randint(3, 40))))
# Vertices exactly on the upright view's edges.
cases("onedge", 60, lambda: emit(
    "onedge", 1, view(0), snap(star(rnd.uniform(300, 700), rnd.uniform(350, 650), 100, 400,
                                    rnd.randint(4, 30)))))
# Vertices at the corners of the view turned by 30 degrees.
def at_corners():
    clip = view(30)
    pts = star(500, 500, 150, 450, rnd.randint(4, 24))
    for k in rnd.sample(range(len(pts)), 2):
        pts[k] = clip[rnd.randrange(4)]
    return emit("corner30", 1, clip, pts)
cases("corner30", 30, at_corners)
# Polygons enclosing the ring, wholly inside it, wholly outside it.
cases("enclosing", 20, lambda: emit(
    "enclosing", 0, view(rnd.choice((0, 30))), star(500, 500, 800, 1200, rnd.randint(3, 30))))
cases("inside", 15, lambda: emit(
    "inside", 0, view(0), star(500, 500, 20, 150, rnd.randint(3, 30))))
cases("outside", 15, lambda: emit(
    "outside", 0, view(0), star(rnd.choice((-400, 1400)), 500, 20, 300, rnd.randint(3, 30))))
# Sides along the upright view's edges, through its corners: a comb whose
# back lies on an edge's line, its teeth inside or outside the view.


def comb():
    vertical = rnd.random() < 0.5
    low, high = (BOTTOM, TOP) if vertical else (LEFT, RIGHT)
    line = rnd.choice((LEFT, RIGHT) if vertical else (BOTTOM, TOP))
    inward = 1 if line in (LEFT, BOTTOM) else -1
    toward = inward if rnd.random() < 0.7 else -inward
    a, b = low - rnd.uniform(0, 100), high + rnd.uniform(0, 100)
    teeth = sorted((rnd.uniform(a, b) for _ in range(rnd.randint(1, 6))), reverse=True)
    ring = [(line, a), (line, b)] + [(line + toward * rnd.uniform(20, 400), t) for t in teeth]
    return ring if vertical else [(y, x) for x, y in ring]


def along_side():
    return emit("sides", 1, view(0), comb())


cases("sides", 40, along_side)


# Turned views. The view turned by 45 degrees with half of it and all of it
# (given clockwise) as subjects: sides along its edges, vertices on its
# corners.
DIAMOND = [(50.0, 0.0), (100.0, 50.0), (50.0, 100.0), (0.0, 50.0), (50.0, 0.0)]
emit("diamond", 1, DIAMOND, [(75.0, 25.0), (50.0, 0.0), (0.0, 50.0), (25.0, 75.0)])
emit("diamond", 1, DIAMOND, [(50.0, 0.0), (0.0, 50.0), (50.0, 100.0), (100.0, 50.0)])


def turn_about_centre(pts, turn_degrees):
    a = math.radians(turn_degrees)
    cx, cy = (LEFT + RIGHT) / 2, (BOTTOM + TOP) / 2
    return [(cx + (x - cx) * math.cos(a) - (y - cy) * math.sin(a),
             cy + (x - cx) * math.sin(a) + (y - cy) * math.cos(a)) for x, y in pts]


def random_turn():
    return rnd.choice((17.0, 30.0, 45.0, rnd.uniform(0, 360)))


# The comb of the upright view turned with its view.
def turned_comb():
    turn = random_turn()
    return emit("turnedcomb", 1, view(turn), turn_about_centre(comb(), turn))


cases("turnedcomb", 40, turned_comb)


# Vertices on a turned view's corners and on its edges (worked out along
# them, so within a rounding error of the line), the rest anywhere.
def turned_mix():
    turn = random_turn()
    clip = view(turn)
    pts = []
    for _ in range(rnd.randint(3, 8)):
        t = rnd.random()
        if t < 0.3:
            pts.append(clip[rnd.randrange(4)])
        elif t < 0.6:
            j = rnd.randrange(4)
            f = rnd.choice((0.25, 0.5, rnd.random()))
            p, q = clip[j], clip[j + 1]
            pts.append((p[0] + f * (q[0] - p[0]), p[1] + f * (q[1] - p[1])))
        else:
            pts.append((rnd.uniform(100, 900), rnd.uniform(100, 900)))
    if Polygon(pts).area < 1:
        return False
    return emit("turnedmix", 1, clip, pts)


cases("turnedmix", 150, turned_mix)
