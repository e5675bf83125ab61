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


def odd_paths(out):
    # Names as other tools store them, "." and empty elements, colons, a
    # trailing "/" and non-ASCII text included (written without a check).
    names = ["a/./b", "./x", "a//b", "/abs", "x/.", "a:b/c", "dir/sub/", "./", "\u00fc/\u00f6:x/", "\u00e9t\u00e9/./f"]
    with zipfile.ZipFile(out, "w") as z:
        for name in names:
            z.writestr(zipfile.ZipInfo(name), b"" if name.endswith("/") else b"x")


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




def _info(name, mode=0o100644):
    i = zipfile.ZipInfo(name, (2020, 1, 2, 3, 4, 6))
    i.create_system = 3
    i.external_attr = mode << 16
    return i


def hostile(out, which):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        if which == "dotdot":
            z.writestr(_info("../x"), b"escaped")
        elif which == "dotdot_nested":
            z.writestr(_info("a/../../x"), b"escaped")
        elif which == "absolute":
            z.writestr(_info("/etc/x"), b"absolute")
        elif which == "link_then_write":
            z.writestr(_info("a", 0o120777), b"/tmp/t")
            z.writestr(_info("a/x"), b"through the link")
        elif which == "link_out":
            z.writestr(_info("l", 0o120777), b"../../x")
        elif which == "link_abs":
            z.writestr(_info("l", 0o120777), b"/etc/passwd")
        elif which == "setuid":
            z.writestr(_info("tool", 0o104755), b"#!/bin/sh\n")
        elif which == "link_in":
            z.writestr(_info("d/target"), b"t")
            z.writestr(_info("d/l", 0o120777), b"target")
        elif which in ("chain", "chain_write"):
            # Each link alone reads as inside; on disk the second leads to the
            # destination's parent.
            z.writestr(_info("s", 0o120777), b".")
            z.writestr(_info("t", 0o120777), b"s/s/s/..")
            if which == "chain_write":
                z.writestr(_info("t/x"), b"through the chain")
        elif which == "climb_missing":
            # "b" is not there yet; a later link named "b" would decide where
            # "b/.." is.
            z.writestr(_info("a", 0o120777), b"b/..")
            z.writestr(_info("b", 0o120777), b"s/s")
        elif which == "climb_link":
            z.writestr(_info("sub/"), b"")
            z.writestr(_info("x", 0o120777), b"sub")
            z.writestr(_info("a", 0o120777), b"x/..")
        elif which == "relink":
            # The same name made a link twice: the second may lead elsewhere
            # inside, never out.
            z.writestr(_info("l", 0o120777), b"d")
            z.writestr(_info("l", 0o120777), b"..")
        elif which == "links_ok":
            z.writestr(_info("lib/tool"), b"tool")
            z.writestr(_info("bin/tool", 0o120777), b"../lib/tool")
            z.writestr(_info("other", 0o120777), b"bin/tool")
            z.writestr(_info("s", 0o120777), b".")
            z.writestr(_info("u", 0o120777), b"s/s/lib")
        elif which == "setid_all":
            z.writestr(_info("tool", 0o106777), b"#!/bin/sh\n")
            z.writestr(_info("open", 0o100666), b"anyone")
            z.writestr(_info("d/", 0o041777), b"")
            z.writestr(_info("d/f", 0o102775), b"f")


def size_lie(out, which):
    data = b"0123456789" * 1000
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        info = _info("lie")
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data)
    raw = bytearray(open(out, "rb").read())
    new = {"smaller": 5000, "larger": 20000, "bomb": 0x7FFFFFF0}[which]
    for sig, off in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        pos = raw.find(sig)
        struct.pack_into("<I", raw, pos + off, new)
    open(out, "wb").write(bytes(raw))


def zeros(out, megabytes):
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        with z.open("zeros.bin", "w", force_zip64=False) as f:
            block = bytes(1 << 20)
            for _ in range(int(megabytes)):
                f.write(block)


def damaged(out, which):
    payload = bytes((i * 7 + i // 100) % 256 for i in range(20000))
    method = zipfile.ZIP_STORED if which in ("crc_stored",) else zipfile.ZIP_DEFLATED
    with zipfile.ZipFile(out, "w", method) as z:
        z.writestr(_info("first.txt"), b"fine")
        z.writestr(_info("data.bin"), payload)
    raw = bytearray(open(out, "rb").read())
    local = raw.find(b"PK\x03\x04", 1)
    central = raw.find(b"PK\x01\x02")
    central = raw.find(b"PK\x01\x02", central + 1)
    if which in ("crc_stored", "crc_deflated"):
        for pos, off in ((local, 14), (central, 16)):
            raw[pos + off] ^= 0xFF
    elif which == "mismatch":
        raw[local + 14] ^= 0xFF
    elif which == "method12":
        for pos, off in ((local, 8), (central, 10)):
            struct.pack_into("<H", raw, pos + off, 12)
    elif which == "encrypted":
        for pos, off in ((local, 6), (central, 8)):
            raw[pos + off] |= 1
    open(out, "wb").write(bytes(raw))


def macbinary(out, level):
    import binascii
    data, rsrc = b"data fork bytes", b"resource fork!"
    h = bytearray(128)
    name = b"Mac File"
    h[1] = len(name)
    h[2:2 + len(name)] = name
    h[65:69] = b"TEXT"
    h[69:73] = b"ttxt"
    struct.pack_into(">II", h, 83, len(data), len(rsrc))
    if level == "3":
        h[102:106] = b"mBIN"
        h[122], h[123] = 130, 129
    struct.pack_into(">H", h, 124, binascii.crc_hqx(bytes(h[:124]), 0))
    if level == "bad":
        h[124] ^= 0xFF
    pad = lambda b: b + bytes((-len(b)) % 128)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(_info("file.bin"), bytes(h) + pad(data) + pad(rsrc))


def appledouble(out, which):
    rsrc = b"RSRC" * 10
    finfo = b"TEXTttxt" + bytes(24)
    entries = [(9, 26 + 12 * 2, len(finfo)), (2, 26 + 12 * 2 + len(finfo), len(rsrc))]
    if which == "bad_offset":
        entries[1] = (2, 1 << 30, len(rsrc))
    elif which == "bad_length":
        entries[1] = (2, entries[1][1], 0x7FFFFFFF)
    head = struct.pack(">II16sH", 0x00051607, 0x00020000, b"Mac OS X        ", len(entries))
    for e in entries:
        head += struct.pack(">iii", *e)
    ad = head + finfo + rsrc
    if which == "bad_magic":
        ad = b"\x00\x00\x00\x00" + ad[4:]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(_info("doc.txt"), b"the data fork")
        z.writestr(_info("__MACOSX/"), b"")
        z.writestr(_info("__MACOSX/._doc.txt"), ad)


def false_descriptor(out):
    # Entry A's stored data holds a look-alike data descriptor followed by a local
    # header of a phantom entry B; written to a stream, every entry has bit 3.
    phantom = struct.pack("<IHHHHHIIIHH", 0x04034b50, 20, 8, 0, 0, 0, 0, 0, 0, 1, 0) + b"B"
    a_data = b"x" * 10 + b"PK\x07\x08" + bytes(12) + phantom + b"y" * 50

    class NoSeek(io.RawIOBase):
        def __init__(self, f):
            self.f = f
        def writable(self):
            return True
        def write(self, b):
            return self.f.write(b)
    with open(out, "wb") as f:
        with zipfile.ZipFile(NoSeek(f), "w", zipfile.ZIP_STORED) as z:
            z.writestr("A", a_data)
            z.writestr("C", b"the entry after")


if __name__ == "__main__":
    globals()[sys.argv[1]](*sys.argv[2:])
