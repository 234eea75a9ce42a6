"""Drawings whose texts hold signs beyond ASCII, written by ezdxf:

  text_peer.py FOLDER
      writes R12 (a TEXT), R2000, R2018 and an R2000 drawing of code page
      ANSI_1251 (a TEXT and an MTEXT each) into FOLDER; the texts write the
      degree, plus-minus and diameter signs as %%d, %%p and %%c and the
      letters as they are, or in the code page's drawing as \\U+XXXX. Prints a JSON list of {"file", "texts": [{"kind", "insert",
      "height", "shown"}]}, shown the words as ezdxf reads them plain.
"""
import json
import os
import re
import sys

import ezdxf

WORDS = "50%%d %%p2 %%c8 \u00dc\u00df"


def write(folder, name, version, codepage=None, extra="", words=WORDS):
    doc = ezdxf.new(version)
    if codepage:
        doc.encoding = codepage
    msp = doc.modelspace()
    msp.add_line((-20, -60), (180, 30), dxfattribs={"color": 5})
    texts = []
    msp.add_text(words + extra, dxfattribs={"insert": (0, 0), "height": 10, "color": 1})
    texts.append({"kind": "TEXT", "insert": [0, 0], "height": 10})
    if version != "R12":
        msp.add_mtext(words + extra, dxfattribs={"insert": (0, -25), "char_height": 10, "color": 1,
                                                      "attachment_point": 1})
        texts.append({"kind": "MTEXT", "insert": [0, -25], "height": 10})
    path = os.path.join(folder, name)
    doc.saveas(path)
    # The words as ezdxf reads them back, its \\U+XXXX escapes (which
    # ezdxf 0.18 leaves) as the letters they stand for.
    for entity, text in zip(ezdxf.readfile(path).modelspace().query("TEXT MTEXT"), texts):
        text["shown"] = re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), entity.plain_text())
    return {"file": path, "texts": texts}


if __name__ == "__main__":
    folder = sys.argv[1]
    print(json.dumps([write(folder, "r12.dxf", "R12"), write(folder, "r2000.dxf", "R2000"),
                      write(folder, "r2018.dxf", "R2018"),
                      write(folder, "cp1251.dxf", "R2000", "cp1251", " \u041c\u043e\u0440\u0435",
                           WORDS.replace("\u00dc\u00df", "\\U+00DC\\U+00DF"))],
                     ensure_ascii=False))
