"""Targa fixtures made and read by PIL, the independent reader of the TGA tests.

  tga_fixtures.py make DIR    writes pattern.ppm, pattern_rgba.png and PIL's own
                              TGA files (plain and run-length encoded, RGB and
                              RGBA, bottom and top origin) into DIR
  tga_fixtures.py read FILE   prints "W H" and PIL's RGB pixels as hex, rows
                              from the top
"""
import os
import sys

from PIL import Image

W, H = 7, 3


def pattern():
    im = Image.new("RGB", (W, H))
    # Runs of equal pixels next to changing ones, so RLE files hold both packet kinds.
    px = []
    for y in range(H):
        for x in range(W):
            if x < 3:
                px.append((200, 10 * y, 30))
            else:
                px.append(((x * 60) % 256, (y * 100) % 256, (x * y * 40 + 17) % 256))
    im.putdata(px)
    return im


def make(out):
    im = pattern()
    im.save(os.path.join(out, "pattern.ppm"))
    rgba = im.convert("RGBA")
    rgba.putalpha(Image.new("L", (W, H), 160))
    rgba.save(os.path.join(out, "pattern_rgba.png"))
    im.save(os.path.join(out, "pil_raw.tga"))
    im.save(os.path.join(out, "pil_rle.tga"), compression="tga_rle")
    rgba.save(os.path.join(out, "pil_rgba_raw.tga"))
    rgba.save(os.path.join(out, "pil_rgba_rle.tga"), compression="tga_rle")
    im.save(os.path.join(out, "pil_top_raw.tga"), orientation=1)
    im.save(os.path.join(out, "pil_top_rle.tga"), orientation=1, compression="tga_rle")


def read(path):
    im = Image.open(path).convert("RGB")
    print(im.size[0], im.size[1], im.tobytes().hex())


if __name__ == "__main__":
    {"make": make, "read": read}[sys.argv[1]](sys.argv[2])
