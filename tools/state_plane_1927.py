#!/usr/bin/env python3
"""Constants of the 1927 state plane projection tables (Clarke 1866, US survey feet).

Reads the zone list of geodetic/catalogue.cpp (kStatePlane: name, code, method),
takes each zone's definition from PROJ (`projinfo EPSG:n`), computes the table
constants that the library's Lambert and Transverse Mercator table methods use,
and writes them, with PROJ's definition of each zone, between the "generated"
markers of geodetic/catalogue.cpp and tests/geodetic/test_state_plane.cpp;
PROJ's `proj` results on points of every zone go to
tests/geodetic/data/state_plane_1927_proj.csv for the tests.

    tools/state_plane_1927.py            # rewrite both blocks
    tools/state_plane_1927.py --check    # only compare with the quoted rows

Lambert tables (L1..L11): L1 false easting (ft); L2 central meridian, seconds
west; L3 mapping radius of the central parallel (ft); L4 mapping radius of the
grid origin plus the false northing (ft); L5 scale on the central parallel;
L6 sine of the central parallel (the cone constant); L7, L8 the rectified
latitude of the central parallel in whole minutes and seconds; L9, L10, L11
the third to fifth order terms of the radius in the meridional distance s
(ft, south positive) from the central parallel:
    R = L3 + s L5 (1 + s^2 (L9 - s (L10 - s L11 1e-8) 1e-8) 1e-16).
Transverse Mercator tables (T1..T6): T1 false easting (ft); T2 central
meridian, seconds west; T3, T4 the rectified latitude of the origin in whole
minutes and seconds; T5 the central scale; T6 the cubic term of the easting,
1e15 / (6 rho nu T5^2) in feet at the middle latitude of the zone.

The rectified latitude is the tables' own Clarke 1866 series,
    phi" - cos(phi) sin(phi) (1052.893882 - cos^2 (4.483344 - 0.02352 cos^2)),
whose difference times 101.2794065 ft is the meridional distance.

The rows the projection catalogue quotes keep their printed values; the script
checks that its own values give the same grid co-ordinates over the zone.
Needs PROJ's projinfo (proj-bin) and python3-mpmath.
"""
import argparse
import pathlib
import re
import subprocess
import sys

from mpmath import asin, cos, findroot, log, mp, mpf, pi, sin, sqrt, tan, taylor

mp.dps = 40
ROOT = pathlib.Path(__file__).resolve().parent.parent
CATALOGUE = ROOT / "geodetic" / "catalogue.cpp"
TEST = ROOT / "tests" / "geodetic" / "test_state_plane.cpp"
RESULTS = ROOT / "tests" / "geodetic" / "data" / "state_plane_1927_proj.csv"

FOOT = mpf(1200) / 3937  # metres
A = mpf("6378206.4") / FOOT
B = mpf("6356583.8") / FOOT
E2 = 1 - (B / A) ** 2
E = sqrt(E2)
SEC = pi / (180 * 3600)
FEET_PER_SECOND = mpf("101.2794065")

# Zones whose current EPSG definition is not the one of the same state plane
# code (the code's first definition was corrected or moved), by code.
EPSG_BY_CODE = {
    2101: 5623, 2102: 5624, 2103: 5625,  # the old Michigan TM zones
    2111: 6966, 2112: 6201, 2113: 6202,  # Michigan's Lambert zones (1.0000382 datum scale)
    407: 26799,  # California VII
    3104: 4456,  # New York Long Island
    3702: 4455,  # Pennsylvania South
    4100: 2204,  # Tennessee
}

# The catalogue's quoted rows (index: values); they stay as printed.
QUOTED = {
    0: [500000, 309000, 1822, 21.00903, 0.99996, 0.3817065],
    11: [3000000, 633600, 15893950.36, 16564628.77, 0.9998480641, 0.796922394, 3161, 47.87068, 3.79919, 5.9155, 44],
    15: [2000000, 331200, 29277593.61, 29732882.87, 0.999935937, 0.5818991407, 2126, 46.35656, 3.81452, 3.26432, 0],
    23: [4186692.58, 426000, 30891382.1, 35055396.31, 0.999988535, 0.5612432071, 2040, 22.88096, 3.81572, 3.0952, 0],
    54: [2000000, 328800, 41091749.54, 41576762.39, 0.9998947956, 0.4540068519, 1612, 59.30342, 3.82138, 2.27436, 25],
}


def catalogue_rows():
    text = CATALOGUE.read_text(encoding="latin-1")
    block = text[text.index("kStatePlane[130]"):]
    block = block[: block.index("};")]
    rows = re.findall(r'\{"([^"]*)", (\d+), (\d)\}', block)
    assert len(rows) == 130, len(rows)
    return [(name, int(code), int(method)) for name, code, method in rows]


def epsg_for(code, cursor_cache={}):
    if code in EPSG_BY_CODE:
        return EPSG_BY_CODE[code]
    if not cursor_cache:
        import sqlite3

        db = subprocess.run(["projinfo", "--searchpaths"], capture_output=True, text=True).stdout.split()
        path = next(p for p in (pathlib.Path(d) / "proj.db" for d in db) if p.exists())
        cursor_cache["db"] = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    rows = cursor_cache["db"].execute(
        "select code from projected_crs where auth_name='EPSG' and deprecated=0 and conversion_auth_name='EPSG'"
        " and conversion_code=? and geodetic_crs_code in ('4267','4135')",
        (str(10000 + code),),
    ).fetchall()
    assert len(rows) == 1, (code, rows)
    return int(rows[0][0])


def definition(epsg):
    out = subprocess.run(["projinfo", f"EPSG:{epsg}"], capture_output=True, text=True, check=True).stdout
    proj = out.splitlines()[1]
    params = dict(re.findall(r"\+(\w+)=([^ ]+)", proj))
    south, west, north, east = (float(v) for v in re.search(r"BBOX\[([^\]]+)\]", out).group(1).split(","))
    # The projection alone, on the zone's ellipsoid, for PROJ's `proj`.
    projection = " ".join(
        "+ellps=clrk66" if word == "+datum=NAD27" else word
        for word in proj.split()
        if not word.startswith(("+towgs84", "+no_defs", "+type"))
    )
    return params, (west, south, east, north), projection


def angle(text):
    # PROJ prints 15 digits: back to the hundredth of a second of the definition.
    return mpf(round(float(text) * 360000)) / 360000 * pi / 180


def metres_to_feet(text):
    return mpf(round(mpf(text) / FOOT * 100)) / 100


def conformal_t(p):
    s = sin(p)
    return tan(pi / 4 - p / 2) / ((1 - E * s) / (1 + E * s)) ** (E / 2)


def m_of(p):
    return cos(p) / sqrt(1 - E2 * sin(p) ** 2)


def rectified_seconds(p):
    c, s = cos(p), sin(p)
    return p / SEC - c * s * (mpf("1052.893882") - c * c * (mpf("4.483344") - mpf("0.02352") * c * c))


def minutes_seconds(seconds):
    minutes = int(mp.floor(seconds / 60))
    return minutes, seconds - 60 * minutes


def lambert_table(params):
    p1, p2 = angle(params["lat_1"]), angle(params["lat_2"])
    origin, central = angle(params["lat_0"]), -angle(params["lon_0"])
    k = mpf(params.get("k_0", "1"))
    n = (log(m_of(p1)) - log(m_of(p2))) / (log(conformal_t(p1)) - log(conformal_t(p2)))
    F = m_of(p1) / (n * conformal_t(p1) ** n)

    def radius(p):
        return k * A * F * conformal_t(p) ** n

    phi0 = asin(n)
    l3 = radius(phi0)
    l5 = l3 * n / (A * m_of(phi0))
    lsec = rectified_seconds(phi0)
    l7, l8 = minutes_seconds(lsec)

    def along(s):  # latitude at the tables' meridional distance s (ft, south positive)
        return findroot(lambda p: (lsec - rectified_seconds(p)) * FEET_PER_SECOND - s, phi0)

    co = taylor(lambda s: radius(along(s)), 0, 5)
    return [
        float(metres_to_feet(params["x_0"])),
        round(float(central / SEC), 2),
        round(float(l3), 2),
        round(float(radius(origin) + metres_to_feet(params["y_0"])), 2),
        round(float(l5), 10),
        round(float(n), 10),
        l7,
        round(float(l8), 5),
        round(float(co[3] / l5 * mpf(10) ** 16), 5),
        round(float(-co[4] / l5 * mpf(10) ** 24), 5),
        round(float(co[5] / l5 * mpf(10) ** 32)),
    ]


def tm_table(params, box):
    origin, central = angle(params["lat_0"]), -angle(params["lon_0"])
    k = mpf(params["k"])
    t3, t4 = minutes_seconds(rectified_seconds(origin))
    middle = (box[1] + box[3]) / 2 * pi / 180
    w = 1 - E2 * sin(middle) ** 2
    nu, rho = A / sqrt(w), A * (1 - E2) / w ** mpf(1.5)
    return [
        float(metres_to_feet(params["x_0"])),
        round(float(central / SEC), 2),
        t3,
        round(float(t4), 5),
        float(k),
        round(float(mpf(10) ** 15 / (6 * rho * nu * k * k)), 7),
    ]


# The library's table methods (forward only), to compare two sets of constants.
def lambert_forward(L, lat, lon):
    p = mpf(lat) * pi / 180
    s = (60 * L[6] + L[7] - rectified_seconds(p)) * FEET_PER_SECOND
    R = L[2] + s * L[4] * (1 + s * s * (L[8] - s * (L[9] - s * L[10] * 1e-8) * 1e-8) * 1e-16)
    theta = (L[1] + mpf(lon) * 3600) * L[5] * SEC
    return R * sin(theta) + L[0], L[3] - R * cos(theta)


def tm_forward(T, lat, lon):
    p = mpf(lat) * pi / 180
    w2 = 1 - mpf("0.006768658") * sin(p) ** 2
    delta = mpf(lon) * 3600 + T[1]
    H = cos(p) * mpf("30.92241724") / sqrt(w2) * (delta - mpf("3.9174e-12") * delta**3)
    H *= mpf("4.0831e-15") * H * H + 1
    H1 = mpf("3.28083333") * T[4]
    x = H * (H1 + T[5] * (mpf("1e-5") * H1) ** 3 * H * H)
    a = mpf("1.2374292282040178e-14") * H * H
    pa = p + w2 * w2 * a * tan(p)
    pb = p + (1 - mpf("0.006768658") * sin(pa) ** 2) ** 2 * a * tan(pa)
    return x + T[0], (rectified_seconds(pb) - 60 * T[2] - T[3]) * FEET_PER_SECOND * T[4]


def worst_difference(method, ours, quoted, box):
    west, south, east, north = box
    forward = lambert_forward if method == 1 else tm_forward
    worst = 0
    for i in range(5):
        for j in range(5):
            lat, lon = south + (north - south) * i / 4, west + (east - west) * j / 4
            a, b = forward(ours, lat, lon), forward(quoted, lat, lon)
            worst = max(worst, abs(a[0] - b[0]), abs(a[1] - b[1]))
    return float(worst)


def number(v):
    text = repr(v)
    return text[:-2] if text.endswith(".0") else text


def test_points(method, params, box):
    """A 3 x 3 grid of points over the part of the zone's area where its method
    is meant to be used: the Transverse Mercator tables within 0.75 degrees of
    the central meridian (their error grows with the fourth power of the
    distance), the Lambert tables within 2 degrees of the central parallel."""
    west, south, east, north = box
    if east < west:  # across the 180th meridian
        east += 360
    if method == 2:
        central = float(params["lon_0"])
        west, east = max(west, central - 0.75), min(east, central + 0.75)
    elif method == 1:
        p1, p2 = angle(params["lat_1"]), angle(params["lat_2"])
        n = (log(m_of(p1)) - log(m_of(p2))) / (log(conformal_t(p1)) - log(conformal_t(p2)))
        parallel = float(asin(n) * 180 / pi)
        south, north = max(south, parallel - 2), min(north, parallel + 2)
    return [
        (round(west + (east - west) * j / 2, 6), round(south + (north - south) * i / 2, 6))
        for i in range(3)
        for j in range(3)
    ]


def proj_results(projection, points):
    lines = "".join(f"{lon} {lat}\n" for lon, lat in points)
    out = subprocess.run(
        ["proj", "-f", "%.6f"] + projection.split(), input=lines, capture_output=True, text=True, check=True
    ).stdout.split("\n")
    return [tuple(line.split()) for line in out if line.strip()]


def replace_block(path, body):
    text = path.read_text(encoding="latin-1")
    begin, end = text.index("// generated by tools/state_plane_1927.py: begin\n"), text.index(
        "// generated by tools/state_plane_1927.py: end\n"
    )
    begin += len("// generated by tools/state_plane_1927.py: begin\n")
    path.write_text(text[:begin] + body + text[end:], encoding="latin-1")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the quoted rows only")
    args = parser.parse_args()
    tables, zones, results, failures = [], [], [], 0
    for index, (name, code, method) in enumerate(catalogue_rows()):
        if args.check and index not in QUOTED:
            continue
        epsg = epsg_for(code)
        params, box, projection = definition(epsg)
        zones.append(f'    {{{index}, "{projection}"}},  // EPSG:{epsg}\n')
        points = test_points(method, params, box)
        for (lon, lat), (x, y) in zip(points, proj_results(projection, points)):
            results.append(f"{index},{lon},{lat},{x},{y}\n")
        if method not in (1, 2):
            continue
        expected = "lcc" if method == 1 else "tmerc"
        assert params["proj"] == expected, (name, params["proj"])
        values = lambert_table(params) if method == 1 else tm_table(params, box)
        if index in QUOTED:
            worst = worst_difference(method, values, QUOTED[index], box)
            state = "ok" if worst <= 0.03 else "DIFFERS"
            failures += state != "ok"
            print(f"{index:3} {name:22} ours {values}\n    quoted {QUOTED[index]}: worst {worst:.4f} ft {state}")
            values = QUOTED[index]
        tables.append(f"    {{{index}, {{{', '.join(number(v) for v in values)}}}}},  // {name.strip()}\n")
    if failures:
        sys.exit(f"{failures} quoted rows differ by more than 0.03 ft")
    if not args.check:
        replace_block(CATALOGUE, "".join(tables))
        replace_block(TEST, "".join(zones))
        RESULTS.write_text(
            "# PROJ's proj on the zones of tests/geodetic/test_state_plane.cpp (tools/state_plane_1927.py)\n"
            "index,longitude,latitude,easting_ftUS,northing_ftUS\n" + "".join(results)
        )


if __name__ == "__main__":
    main()
