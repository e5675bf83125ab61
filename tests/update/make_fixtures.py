#!/usr/bin/python3
"""Fixtures of the update tests.

  make_fixtures.py plist OUT VERSION [--notes T] [--page URL] [--url URL]...
      an application description written by plistlib
  make_fixtures.py archive OUT VERSION [--top NAME] [--no-resources] [--big N]
      a ZIP of a program tree: bin/quorvane (mode 0755), share/quorvane/version
      and share/quorvane/Resources/, inside the folder NAME when given; --big adds
      a resource of N bytes that compresses to almost nothing
"""
import argparse
import plistlib
import zipfile

parser = argparse.ArgumentParser()
parser.add_argument("kind")
parser.add_argument("out")
parser.add_argument("version")
parser.add_argument("--notes")
parser.add_argument("--page")
parser.add_argument("--url", action="append", default=[])
parser.add_argument("--top", default="")
parser.add_argument("--no-resources", action="store_true")
parser.add_argument("--big", type=int, default=0)
args = parser.parse_args()

if args.kind == "plist":
    d = {"productName": "Quorvane", "productVersion": args.version}
    if args.notes is not None:
        d["productReleaseNotes"] = args.notes
    if args.page is not None:
        d["productPageURL"] = args.page
    if args.url:
        d["productDownloadURL"] = args.url
    with open(args.out, "wb") as f:
        plistlib.dump(d, f)
else:
    top = args.top + "/" if args.top else ""

    def add(z, name, data, mode):
        info = zipfile.ZipInfo(top + name, date_time=(2026, 1, 2, 3, 4, 6))
        info.external_attr = mode << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, data)

    with zipfile.ZipFile(args.out, "w") as z:
        add(z, "bin/quorvane", "#!/bin/sh\necho quorvane %s\n" % args.version, 0o100755)
        add(z, "share/quorvane/version", args.version + "\n", 0o100644)
        if not args.no_resources:
            add(z, "share/quorvane/Resources/readme.txt", "new resources\n" * 50, 0o100644)
        if args.big:
            add(z, "share/quorvane/Resources/big.txt", "x" * args.big, 0o100644)
