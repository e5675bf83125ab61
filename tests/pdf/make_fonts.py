"""Makes the test fonts of the PDF tests from DejaVu Sans with fontTools.

Usage: make_fonts.py <DejaVuSans.ttf> <output folder>

Each font has a family of its own ("QV ...") so that fontconfig finds it by name.
"""
import struct
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable

source, out = sys.argv[1], sys.argv[2]

TEXT = "".join(chr(c) for c in range(0x20, 0x7F)) + "Ранг—€“”łódźΕλλάδαéÄÖÜäöüß"


def base():
    options = subset.Options()
    options.name_IDs = ["*"]
    options.hinting = True
    options.layout_features = []
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    font = TTFont(source)
    sub = subset.Subsetter(options)
    sub.populate(text=TEXT)
    sub.subset(font)
    return font


def rename(font, family, full=None, style="Regular"):
    full = full or family
    ps = full.replace(" ", "")
    name = font["name"]
    name.names = [n for n in name.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for nid, value in ((1, family), (2, style), (3, ps), (4, full), (6, ps)):
        name.setName(value, nid, 3, 1, 0x409)
        name.setName(value, nid, 1, 0, 0)


def save(font, family, filename, full=None, style="Regular"):
    rename(font, family, full, style)
    font.save(f"{out}/{filename}")


save(base(), "QV Plain", "plain.ttf")

f = base()
for tag in ("cvt ", "fpgm", "prep"):
    if tag in f:
        del f[tag]
save(f, "QV NoHint", "nohint.ttf")

f = base()
uvs = CmapSubtable.newSubtable(14)
uvs.platformID, uvs.platEncID, uvs.language = 0, 5, 0xFF
uvs.cmap = {}
uvs.uvsDict = {0xFE00: [(0x0041, None)]}
f["cmap"].tables.insert(0, uvs)
save(f, "QV Fmt14", "fmt14.ttf")

for value in (2, 258, 514, 4):
    f = base()
    f["OS/2"].fsType = value
    save(f, f"QV FsType{value}", f"fstype{value}.ttf")

f = base()
del f["post"]
save(f, "QV NoPost", "nopost.ttf")

f = base()
f["head"].unitsPerEm = 0
f.recalcBBoxes = False
save(f, "QV ZeroEm", "zeroem.ttf")

f = base()
best = f.getBestCmap()
mac = CmapSubtable.newSubtable(0)
mac.platformID, mac.platEncID, mac.language = 1, 0, 0
mac.cmap = {b: best[ord(bytes([b]).decode("mac_roman"))] for b in range(256)
            if ord(bytes([b]).decode("mac_roman")) in best}
f["cmap"].tables = [mac]
save(f, "QV MacOnly", "maconly.ttf")

# A directory entry whose table runs past the end of the file.
save(base(), "QV Truncated", "truncated.ttf")
path = f"{out}/truncated.ttf"
data = bytearray(open(path, "rb").read())
count = struct.unpack(">H", data[4:6])[0]
for i in range(count):
    entry = 12 + 16 * i
    if data[entry:entry + 4] == b"hmtx":
        struct.pack_into(">I", data, entry + 12, len(data))
open(path, "wb").write(bytes(data))

# Faces for the order in which styled names are tried.
for family, styles in (("QV Cand", ("", "Italic")), ("QV Obl", ("", "Oblique")), ("QV Boldy", ("", "Bold")),
                       ("QV Roman", ("Roman",))):
    for style in styles:
        full = f"{family} {style}".strip()
        save(base(), family, full.replace(" ", "").lower() + ".ttf", full, style or "Regular")

# Two faces in one collection file.
from fontTools.ttLib import TTCollection  # noqa: E402

collection = TTCollection()
for family in ("QV Coll A", "QV Coll B"):
    face = base()
    rename(face, family)
    collection.fonts.append(face)
collection.save(f"{out}/collection.ttc")
