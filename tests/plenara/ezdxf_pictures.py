#!/usr/bin/env python3
"""ezdxf's own picture of each reference drawing (its drawing add-on with
matplotlib), saved as NAME.ezdxf.png beside the grid view's NAME.plenara.png
for people to compare. Exits 77 (skipped) without ezdxf or matplotlib."""
import os
import sys

try:
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    import ezdxf
    from ezdxf.addons.drawing import Frontend, RenderContext
    from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
except ImportError as error:
    print(f"skipped: {error}")
    sys.exit(77)


def picture(path, out):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    fig = plt.figure(figsize=(8, 6), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ctx = RenderContext(doc)
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(msp, finalize=True)
    fig.savefig(out, facecolor="black")
    plt.close(fig)


def main():
    if len(sys.argv) != 3:
        print("usage: ezdxf_pictures.py DXF_FOLDER OUT_FOLDER", file=sys.stderr)
        return 2
    source, target = sys.argv[1], sys.argv[2]
    if not os.path.isdir(source):
        print(f"skipped: no folder {source}")
        return 77
    os.makedirs(target, exist_ok=True)
    made = 0
    for name in sorted(os.listdir(source)):
        if name.lower().endswith(".dxf"):
            picture(os.path.join(source, name), os.path.join(target, name + ".ezdxf.png"))
            made += 1
    print(f"{made} pictures in {target}")
    return 0 if made else 1


if __name__ == "__main__":
    sys.exit(main())
