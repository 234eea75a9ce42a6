"""A drawing whose texts reach beyond its lines, written by ezdxf, and
where ezdxf puts them:

  extents_peer.py FOLDER
      writes FOLDER/texts.dxf: a line, TEXT of several alignments (one
      turned, one narrowed by its width factor, one aligned and one fitted
      between two points), MTEXT of several lines and one whose words wrap
      at its width, its lines spaced wider. Prints JSON
      {"file", "extents": [min x, min y, max x, max y], "texts": [{"text",
      "corners": [[x, y] x 4]}]}: each text's box as ezdxf's drawing add-on
      lays it out (its lines' advances to their last outline, from the last
      line's descenders to the first line's capitals), and the extents:
      ezdxf.bbox's of the figures with those boxes (ezdxf.bbox guesses an
      MTEXT's box word by word).
"""
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt

import ezdxf
from ezdxf import bbox
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.text import simplified_text_chunks
from ezdxf.math import Vec3
from ezdxf.enums import MTextEntityAlignment, TextEntityAlignment as A

E, N = 450000, 5500000


def main(folder):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((E, N), (E + 100, N), dxfattribs={"color": 5})
    msp.add_line((E, N - 60), (E + 100, N - 60), dxfattribs={"color": 5})

    def text(words, height, first, align, second=None, **attribs):
        t = msp.add_text(words, dxfattribs=dict(height=height, color=1, **attribs))
        t.set_placement(first, second, align=align)

    text("Long label reaching far beyond the lines", 5, (E + 80, N - 30), A.LEFT)
    text("Turned right", 4, (E + 10, N + 10), A.TOP_RIGHT, rotation=30)
    text("Middle", 6, (E - 5, N - 20), A.MIDDLE_CENTER)
    text("Narrowed", 4, (E + 50, N + 5), A.LEFT, width=0.6)
    text("Aligned", 4, (E, N - 60), A.ALIGNED, (E + 40, N - 50))
    text("Fit", 4, (E + 60, N - 60), A.FIT, (E + 100, N - 60))
    msp.add_mtext("First line\\PSecond\\PThe third and longest line",
                  dxfattribs={"insert": (E + 100, N - 80), "char_height": 3, "color": 1,
                              "attachment_point": MTextEntityAlignment.BOTTOM_RIGHT})
    msp.add_mtext("Above\\Pwest", dxfattribs={"insert": (E - 10, N + 20), "char_height": 5, "color": 1,
                                                "attachment_point": MTextEntityAlignment.MIDDLE_RIGHT})
    msp.add_mtext("A paragraph of words that wraps at the width of it\\Pand a line of its own",
                  dxfattribs={"insert": (E + 20, N + 45), "char_height": 3, "color": 1, "width": 30,
                              "line_spacing_factor": 1.5, "attachment_point": MTextEntityAlignment.TOP_CENTER})
    path = os.path.join(folder, "texts.dxf")
    doc.saveas(path)
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    box = bbox.extents(msp.query("LINE"))
    out = MatplotlibBackend(plt.figure().add_axes([0, 0, 1, 1]))
    texts = []
    for e in msp.query("TEXT MTEXT"):
        out.enter_entity(e, None)
        # Each line's box in the text's own frame (u along, v up), then the
        # block's box turned back into the drawing.
        along = across = origin = None
        spans = []
        for line, transform, cap in simplified_text_chunks(e, out):
            width = out.get_text_line_width(line, cap)
            fm = out.get_font_measurements(cap)
            if along is None:
                origin = transform.transform(Vec3(0, 0))
                along = transform.transform_direction(Vec3(1, 0)).normalize()
                across = along.orthogonal()
            for x, y in ((0, -fm.descender_height), (width, -fm.descender_height), (width, fm.cap_height),
                         (0, fm.cap_height)):
                p = transform.transform(Vec3(x, y)) - origin
                spans.append((p.dot(along), p.dot(across)))
        out.exit_entity(e)
        u0, u1 = min(u for u, _ in spans), max(u for u, _ in spans)
        v0, v1 = min(v for _, v in spans), max(v for _, v in spans)
        corners = [origin + along * u + across * v for u, v in ((u0, v0), (u1, v0), (u1, v1), (u0, v1))]
        box.extend(corners)
        texts.append({"text": e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text,
                      "corners": [[v.x, v.y] for v in corners]})
    print(json.dumps({"file": path, "extents": [box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y],
                      "texts": texts}))


if __name__ == "__main__":
    main(sys.argv[1])
