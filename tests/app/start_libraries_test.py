#!/usr/bin/env python3
"""The libraries the program loads before its first window are those that window needs.

1. The program's own DT_NEEDED (readelf -d) is exactly the list below, by
   name without version: a new library linked into the program fails here.
2. The real program, started with a fresh HOME on the desktop session's X
   server, maps its main window; its /proc/<pid>/maps then holds none of the
   libraries of the features that load on first use (runtime/LateLibrary.h),
   and none of the program's own modules.

A library the first window truly needs is added to FIRST_WINDOW with why; any
other is loaded where its feature is first used.

Usage (under scripts/desktop-session): start_libraries_test.py <quorvane>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# What the program links, and why the first window needs it.
FIRST_WINDOW = {
    "libQt6Core": "everything",
    "libQt6Gui": "the windows' drawing",
    "libQt6Widgets": "the windows",
    "libQt6Xml": "the preferences file, read before the main window, is parsed as a document",
    "libQt6DBus": "Qt Gui links it on this desktop anyway; the desktop commands and the domain program use it",
    "libQt6Network": "the search sockets and the HTTP client (may stay linked: see the start-up rows of docs/PERFORMANCE.md)",
    "libsqlite3": "the database, opened before the main window",
    "libz": "compressed answers and archives",
    "libpcre2-16": "Qt Core links it for its regular expressions; the rank check matches pages with it",
    "libfontconfig": "the font configuration read while the window is built",
    "libboost_context": "the cooperative threads, started with the application",
    "libstdc++": "the C++ run-time",
    "libm": "the C run-time",
    "libgcc_s": "the C++ run-time",
    "libc": "the C run-time",
    "ld-linux-x86-64": "the loader",
}

# Loaded when their feature is first used, never at start.
LATE = [
    ("libenchant", "spelling"),
    ("libcrypto", "the update signature (and Qt's TLS backend, on the first secure connection)"),
    ("libqt6keychain", "the keyring"),
    ("libQt6Pdf", "the report preview"),
    ("libopenjp2", "the report preview's images"),
    ("libQt6PrintSupport", "printing"),
    ("libcups", "printing"),
    ("quorvane-", "a module of the program's own"),
]

HANG_S = 120


def stem(name):
    return re.sub(r"\.so(\..*)?$", "", name)


def needed(binary):
    out = subprocess.run(["readelf", "-d", binary], capture_output=True, text=True, check=True).stdout
    return {stem(n) for n in re.findall(r"\(NEEDED\)\s+Shared library: \[([^]]+)\]", out)}


def visible_window(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() != ""


def mapped_libraries(pid):
    names = set()
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            parts = line.split()
            if len(parts) >= 6 and ".so" in parts[5]:
                names.add(os.path.basename(parts[5]))
    return names


def main():
    binary = sys.argv[1]
    failures = []
    linked = needed(binary)
    for name in sorted(linked - set(FIRST_WINDOW)):
        failures.append(f"the program links {name}, which its first window does not need: load it where its "
                        f"feature is first used (runtime/LateLibrary.h, qv_late_library, qv_module), or add it "
                        f"to FIRST_WINDOW in {__file__} with why")
    for name in sorted(set(FIRST_WINDOW) - linked):
        failures.append(f"the program no longer links {name}: take it off FIRST_WINDOW in {__file__}")

    if not os.environ.get("DISPLAY"):
        failures.append("no DISPLAY: run this under scripts/desktop-session")
    else:
        home = tempfile.mkdtemp(prefix="quorvane-start-")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
                   XDG_CACHE_HOME=f"{home}/.cache", QT_QPA_PLATFORM="xcb")
        program = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + HANG_S
            while not visible_window(program.pid):
                if program.poll() is not None:
                    failures.append(f"the program ended before it showed a window: {program.stderr.read().decode()}")
                    break
                if time.monotonic() > deadline:
                    failures.append("the program showed no window")
                    break
                time.sleep(0.05)
            else:
                loaded = mapped_libraries(program.pid)
                for prefix, feature in LATE:
                    for name in sorted(n for n in loaded if n.startswith(prefix)):
                        failures.append(f"{name} ({feature}) is loaded before the first window: load it where "
                                        f"its feature is first used")
        finally:
            program.terminate()
            try:
                program.wait(HANG_S)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
            shutil.rmtree(home, ignore_errors=True)

    for line in failures:
        print(line)
    if failures:
        return 1
    print(f"start libraries: the program links {len(linked)} libraries, each one its first window needs, "
          f"and loads no feature library before it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
