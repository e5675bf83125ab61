#!/usr/bin/python3
# The start beside files it must not read whole: the real program (its own
# main()), timed from outside from the process's start to the byte it writes
# to the descriptor named by QV_FIRST_FRAME_FD once its first frame is
# painted (app/FirstFrameMark.h), with its peak memory (VmHWM) read then.
# Three homes, started in turns ROUNDS times (7 unless given): the anchor,
# a database of the program's own and nothing else; the same with a record of
# compacted copies ("Ostrelle.compacting-record") of 2 GB beside it (a hole:
# no room on the disk); the same with a named pipe there. Each start ends with
# SIGTERM; the record is put back before each start (the start sets it
# aside), and where it went is printed. The figures: the median time to the
# first frame of each, its ratio to the anchor's in the same run, and the
# largest peak memory. Run as
#   python3 bench/app/start_bounds.py build/src/app/quorvane WORK [ROUNDS]
# (offscreen; WORK is made and removed).

import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import time

program, work = sys.argv[1], os.path.abspath(sys.argv[2])
rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7

PREFS = ('<?xml version="1.0" encoding="UTF-8"?><TransportableItem><dictionary>'
         '<item><key>Check_Version</key><boolean>0</boolean></item>'
         '<item><key>Current_Version</key><string>2.2.0</string></item>'
         '<item><key>ses_updated</key><double>4000000000</double></item>'
         '</dictionary></TransportableItem>')


def env(home, fd=None):
    e = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
             XDG_CACHE_HOME=home + "/.cache", QT_QPA_PLATFORM="offscreen")
    if fd is not None:
        e["QV_FIRST_FRAME_FD"] = str(fd)
    return e


def data(home):
    return os.path.join(home, ".local/share/Quorvane")


def start(home):
    # Milliseconds to the first frame and the peak memory then (MB).
    r, w = os.pipe()
    began = time.monotonic_ns()
    app = subprocess.Popen([program], env=env(home, w), pass_fds=[w], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    os.close(w)
    ready, _, _ = select.select([r], [], [], 300)
    painted = time.monotonic_ns()
    peak = 0
    try:
        with open("/proc/%d/status" % app.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1]) // 1024
    except OSError:
        pass
    os.close(r)
    app.send_signal(signal.SIGTERM)
    app.wait()
    if not ready:
        raise SystemExit("no first frame")
    return (painted - began) / 1e6, peak


def make_home(name):
    home = os.path.join(work, name)
    for folder in (data(home), os.path.join(home, ".config")):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "com.tellmoorsoft.quorvane.xml"), "w") as f:
            f.write(PREFS)
    # The database, made by a first start.
    start(home)
    return home


def place(home, kind):
    record = os.path.join(data(home), "Ostrelle.compacting-record")
    for name in os.listdir(data(home)):
        if name.startswith("Ostrelle.compacting-record"):
            os.remove(os.path.join(data(home), name))
    if kind == "2 GB record":
        with open(record, "wb") as f:
            f.write(b"1 2 3 Ostrelle.compacting\n")
            f.truncate(2 << 30)
    elif kind == "named pipe":
        os.mkfifo(record)


def main():
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        kinds = ["anchor", "2 GB record", "named pipe"]
        homes = {k: make_home(k.replace(" ", "-")) for k in kinds}
        times = {k: [] for k in kinds}
        peaks = {k: 0 for k in kinds}
        for _ in range(rounds):
            for k in kinds:
                place(homes[k], k)
                ms, peak = start(homes[k])
                times[k].append(ms)
                peaks[k] = max(peaks[k], peak)
        anchor = statistics.median(times["anchor"])
        for k in kinds:
            median = statistics.median(times[k])
            aside = sorted(n for n in os.listdir(data(homes[k])) if n.startswith("Ostrelle.compacting-record"))
            print("%-12s first frame %7.1f ms (median of %d)  ratio %.2f  peak %4d MB  beside the file: %s" %
                  (k, median, rounds, median / anchor, peaks[k], aside or "nothing"), flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
