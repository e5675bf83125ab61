#!/usr/bin/env python3
"""The real program tells its first frame only to the descriptor it is asked to.

The start-up benchmark names a descriptor in QV_FIRST_FRAME_FD and times the
byte the program writes there once its first frame is painted
(app/FirstFrameMark.h). Started offscreen with a fresh HOME and two inherited
pipes, one of them named by the variable:

1. exactly one byte comes on the named pipe, while the program runs;
2. after the program's clean end (SIGTERM, exit status 0) nothing more has
   come on it, and nothing at all on the other pipe, which it inherited too
   (the mark is written only where it was asked for);
3. started with the variable naming a descriptor that is not open, or not a
   number, the program starts as usual (its lock says "open" once the
   database is open, just before the window) and ends cleanly.

Usage: first_frame_mark_test.py <quorvane>
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HANG_S = 120


def start(binary, home, value, pass_fds):
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=f"{home}/.config", XDG_DATA_HOME=f"{home}/.local/share",
               XDG_CACHE_HOME=f"{home}/.cache", QT_QPA_PLATFORM="offscreen")
    env.pop("QV_FIRST_FRAME_FD", None)
    if value is not None:
        env["QV_FIRST_FRAME_FD"] = value
    return subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, pass_fds=pass_fds)


def read_all(fd):
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], HANG_S)
        if not ready:
            return None
        chunk = os.read(fd, 64)
        if not chunk:
            return data
        data += chunk


def wait_open(program, home, failures, what):
    lock = f"{home}/.local/share/Quorvane/Quorvane.lock"
    deadline = time.monotonic() + HANG_S
    while time.monotonic() < deadline:
        if program.poll() is not None:
            failures.append(f"{what}: the program ended on its own: {program.stderr.read().decode()}")
            return False
        try:
            with open(lock, "rb") as f:
                if f.read().startswith(b"open"):
                    return True
        except FileNotFoundError:
            pass
        time.sleep(0.02)
    failures.append(f"{what}: the program never opened its database")
    return False


def end(program, failures, what):
    program.send_signal(signal.SIGTERM)
    try:
        code = program.wait(HANG_S)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        failures.append(f"{what}: the program did not end on SIGTERM")
        return
    if code != 0:
        failures.append(f"{what}: the program ended with status {code}: {program.stderr.read().decode()}")


def main():
    binary = sys.argv[1]
    failures = []
    home = tempfile.mkdtemp(prefix="quorvane-frame-")
    try:
        named_r, named_w = os.pipe()
        other_r, other_w = os.pipe()
        program = start(binary, home, str(named_w), (named_w, other_w))
        os.close(named_w)
        os.close(other_w)
        ready, _, _ = select.select([named_r], [], [], HANG_S)
        first = os.read(named_r, 64) if ready else None
        if first != b"f":
            failures.append(f"asked for the mark: the named pipe gave {first!r} before the end, not one byte")
        end(program, failures, "asked for the mark")
        rest = read_all(named_r)
        if rest != b"":
            failures.append(f"asked for the mark: after the first byte the named pipe gave {rest!r}")
        other = read_all(other_r)
        if other != b"":
            failures.append(f"asked for the mark: the pipe not named gave {other!r}")
        os.close(named_r)
        os.close(other_r)

        for value in ("987", "frame", "-1"):
            program = start(binary, home, value, ())
            if wait_open(program, home, failures, f"QV_FIRST_FRAME_FD={value}"):
                end(program, failures, f"QV_FIRST_FRAME_FD={value}")
            else:
                program.kill()
                program.wait()
    finally:
        shutil.rmtree(home, ignore_errors=True)

    for line in failures:
        print(line)
    if failures:
        return 1
    print("first frame mark: one byte on the named descriptor, none elsewhere, and no harm from a bad value")
    return 0


if __name__ == "__main__":
    sys.exit(main())
