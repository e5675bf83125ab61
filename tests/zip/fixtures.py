#!/usr/bin/python3
"""Makes the ZIP test archives: fixtures.py NAME OUT.

Each archive is made with Python's zipfile (or by hand with struct where the
point is a damaged or hostile record), so the reader is tested against files it
did not write."""
import io
import struct
import sys
import zipfile
import zlib


def plain(out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("a.txt", b"hello world\n" * 50)
        z.writestr("dir/", b"")
        z.writestr(zipfile.ZipInfo("dir/b.bin"), bytes(range(256)) * 4, compress_type=zipfile.ZIP_STORED)
        z.writestr("dir/sub/c.txt", b"")


def end_only(out):
    with zipfile.ZipFile(out, "w"):
        pass


def long_comment(out):
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("x.txt", b"x")
        z.comment = bytes((i * 7) % 251 for i in range(65535))


def end_in_comment(out):
    # The comment holds something that looks like an end record (with a comment
    # length that does not fit) near the file's end.
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("real.txt", b"real")
        fake = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, 1, 1, 46, 0, 500)
        z.comment = b"note " + fake + b"tail"


def prefixed(out):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w") as z:
        z.writestr("a.txt", b"a")
    open(out, "wb").write(b"#!/bin/sh\nexit 0\n" + buf.getvalue())


def patch_end(out, offset, value):
    data = bytearray(open(out, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    struct.pack_into("<H", data, end + offset, value)
    open(out, "wb").write(bytes(data))


def disk_one(out):
    plain(out)
    patch_end(out, 4, 1)


def unequal_counts(out):
    plain(out)
    patch_end(out, 8, 3)


def zip64(out):
    # Lowered limits make zipfile write the Zip64 records (end record, locator,
    # extra fields) that a file of more than 4 GB would need.
    zipfile.ZIP64_LIMIT = 10
    zipfile.ZIP_FILECOUNT_LIMIT = 1
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("big.txt", b"zip64 entry, longer than the limit")
        z.writestr("second.txt", b"another entry past the limit")


def short_dir(out):
    # One entry, but a directory size of 45.
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("a", b"a")
    data = bytearray(open(out, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    struct.pack_into("<I", data, end + 12, 45)
    open(out, "wb").write(bytes(data))


def bad_central_sig(out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("a", b"a")
        z.writestr("b", b"b")
    data = bytearray(open(out, "rb").read())
    cd = data.rfind(b"PK\x01\x02")
    data[cd + 2] = 9
    open(out, "wb").write(bytes(data))


def newer_version(out):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("a", b"a")
        z.writestr("b", b"b")
    data = bytearray(open(out, "rb").read())
    cd = data.rfind(b"PK\x01\x02")
    struct.pack_into("<H", data, cd + 6, 21)
    open(out, "wb").write(bytes(data))


def huge_dir_size(out):
    # The end record claims a directory far larger than the file.
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        z.writestr("a", b"a")
    data = bytearray(open(out, "rb").read())
    end = data.rfind(b"PK\x05\x06")
    struct.pack_into("<I", data, end + 12, 0x7FFFFFF0)
    open(out, "wb").write(bytes(data))


def macosx(out):
    with zipfile.ZipFile(out, "w") as z:
        for name in ["a/b", "__MACOSX/", "__MACOSX/a/", "__MACOSX/a/._b", "._c", "d/e", "d/._e",
                     "__MACOSX/._dir", "dir/", "__MACOSX/d/notes", "__MACOSX/._File", "file"]:
            z.writestr(name, b"" if name.endswith("/") else name.encode())


def utf8_names(out):
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("caf\u00e9/na\u00efve.txt", b"utf8")
        z.writestr("\u65e5\u672c.txt", b"jp")


def cp437_names(out):
    # No UTF-8 flag: the name bytes are code page 437 (0x82 is e acute).
    with zipfile.ZipFile(out, "w") as z:
        info = zipfile.ZipInfo("caf\u00e9.txt")
        z.writestr(info, b"x")
    data = bytearray(open(out, "rb").read())
    for sig in (b"PK\x03\x04", b"PK\x01\x02"):
        pos = data.find(sig)
        flag_off = 6 if sig == b"PK\x03\x04" else 8
        flags = struct.unpack_from("<H", data, pos + flag_off)[0]
        struct.pack_into("<H", data, pos + flag_off, flags & ~0x800)
    data = data.replace("caf\u00e9".encode("utf-8"), b"caf\x82 ")
    open(out, "wb").write(bytes(data))


def many(out, count="65535"):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as z:
        for i in range(int(count)):
            z.writestr("f/%05d.txt" % i, b"")


def streamed(out):
    # Written to a pipe-like stream: bit 3 and data descriptors.
    class NoSeek(io.RawIOBase):
        def __init__(self, f):
            self.f = f
        def writable(self):
            return True
        def write(self, b):
            return self.f.write(b)
    with open(out, "wb") as f:
        with zipfile.ZipFile(NoSeek(f), "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("one.txt", b"first entry " * 100)
            z.writestr("two.txt", b"second")
            with z.open("three.bin", "w") as w:
                w.write(bytes(range(256)) * 40)


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
