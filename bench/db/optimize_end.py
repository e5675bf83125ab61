#!/usr/bin/python3
# Optimize Database on a multi-GB file with the real program, on a desktop of
# its own: a TERM at each phase of the work (the file's check, the removal,
# the copy early, midway and late, the copy's check), a finished run, and a
# TERM 3.5, 5 and 8 s into a start that makes every index of the file, each
# with the longest round trip of the window manager's ping to the main window
# (qv_window_ping) and, for the ends, the time from the TERM to the process's
# end. The file (ROWS results of other sites, 8 million unless given: about
# 2.3 GB) is made in WORK by the program and the sqlite3 tool, copied for each
# run, and deleted at the end (kept when QV_BENCH_KEEP is set; QV_BENCH_ONLY
# runs only the Optimize cases whose name holds its text). Run as
#   scripts/desktop-session /usr/bin/python3 bench/db/optimize_end.py \
#       build/src/app/quorvane build/bench/support/qv_window_ping WORK [ROWS]
# The program is driven by the keyboard (xdotool): File > Optimize Database…,
# keep the top 50 (QV_BENCH_KEEP_TOP: another count; 95 keeps a copy nearly as
# large as the file), Remove.
#
# QV_BENCH_ENDS runs only the ends during the copy instead: TERM, HUP and Quit
# by its keys (Ctrl+Q, to the Optimize window, which has the keyboard) once
# the copy holds 1, 2 and 3.5 GB (QV_BENCH_ENDS_AT: other sizes); each with the longest ping from the start
# of the work to the end, the time from the end's asking to the process's
# end, whether the file is whole (quick_check) and as large as before (not
# compacted), and what is left beside it after the next start (which is
# started and ended by TERM for that).

import os
import shutil
import signal
import subprocess
import sys
import time

program, pinger, work = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
rows = int(sys.argv[4]) if len(sys.argv) > 4 else 8_000_000
home = os.path.join(work, "home")
data = os.path.join(home, ".local/share/Quorvane")
database = os.path.join(data, "Ostrelle")
base = os.path.join(work, "base.db")

PREFS = ('<?xml version="1.0" encoding="UTF-8"?><TransportableItem><dictionary>'
         '<item><key>Check_Version</key><boolean>0</boolean></item>'
         '<item><key>Current_Version</key><string>2.2.0</string></item>'
         '<item><key>ses_updated</key><double>4000000000</double></item>'
         '</dictionary></TransportableItem>')


def env():
    e = dict(os.environ)
    e.update(HOME=home, XDG_DATA_HOME=os.path.join(home, ".local/share"),
             XDG_CONFIG_HOME=os.path.join(home, ".config"))
    return e


def quiet_prefs():
    os.makedirs(data, exist_ok=True)
    for folder in (data, os.path.join(home, ".config")):
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "com.tellmoorsoft.quorvane.xml"), "w") as f:
            f.write(PREFS)


def main_window(pid, wait=120, name="^Quorvane$"):
    # The process's first visible window of that name (any name: None).
    end = time.time() + wait
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)] +
                             (["--name", name] if name else []), capture_output=True, text=True).stdout.split()
        if out:
            return out[0]
        time.sleep(0.02)
    raise SystemExit("no window")


def sqlite(sql):
    subprocess.run(["sqlite3", database], input=sql, text=True, check=True)


def make_base():
    if os.path.exists(base):
        return
    shutil.rmtree(home, ignore_errors=True)
    quiet_prefs()
    app = subprocess.Popen([program], env=env())
    main_window(app.pid)
    app.send_signal(signal.SIGTERM)
    app.wait()
    sqlite("PRAGMA cache_size=-1000000; BEGIN;"
           "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%d) "
           "INSERT INTO keywords (urlId, keyword) SELECT 1, 'keyword '||i FROM k;"
           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i<%d) "
           "INSERT INTO checks (keywordId, found, urlId, seId, rank, title, foundurl, dateChecked) "
           "SELECT 100+i/100, 0, 1, 1, 1+i%%100, 'The title of another site''s page, number '||i, "
           "'http://www.other'||(i%%100)||'.example/a/page/of/theirs/'||i||'.html', '2024-02-01 09:00:00' FROM n;"
           "COMMIT; PRAGMA wal_checkpoint(TRUNCATE);" % (rows // 100 - 1, rows - 1))
    os.rename(database, base)


def pings_of(ping):
    out, _ = ping.communicate()
    return [tuple(int(x) for x in line.split()) for line in out.decode().splitlines()
            if len(line.split()) == 2 and line.split()[0].isdigit()]


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def longest_hold(pings, start, end):
    # The longest round trip of a ping sent in [start, end] and answered.
    holds = [(a - s) for s, a in pings if start <= s <= end and a]
    return max(holds) / 1e6 if holds else float("nan")


def size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return -1


def run(name, reached, term=True, how="TERM"):
    for leftover in os.listdir(data) if os.path.isdir(data) else []:
        if leftover.startswith("Ostrelle"):
            os.remove(os.path.join(data, leftover))
    quiet_prefs()
    shutil.copyfile(base, database)
    subprocess.run(["sync"])
    app = subprocess.Popen([program], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = main_window(app.pid)
    ping = subprocess.Popen([pinger, window], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    assert ping.stdout.readline().strip() == b"ready"
    subprocess.run(["xdotool", "windowactivate", "--sync", window])
    # The anchor: the same pings over the idle loop, just before the work.
    idle = now_ns()
    time.sleep(2)
    idled = now_ns()
    subprocess.run(["xdotool", "key", "--delay", "150", "alt+f", "Up", "Up",
                    "Return"])
    time.sleep(1.5)
    subprocess.run(["xdotool", "key", "--delay", "100", "ctrl+a"] + list(keep_top) + ["Return"])
    time.sleep(1.0)
    subprocess.run(["xdotool", "key", "Return"])  # Remove
    started = now_ns()
    started_at[0] = started
    if os.environ.get("QV_BENCH_SHOTS"):
        subprocess.run(["import", "-window", "root", os.path.join(os.environ["QV_BENCH_SHOTS"], name[:12] + ".png")])
    compacted = size(base) // 2
    def finished():
        # The compacted file in place (or the program gone): the phase was
        # not seen (a copy written whole at its end on a small file).
        return app.poll() is not None or (term and 0 < size(database) < size(base) * 3 // 4)

    while not reached(compacted) and not finished() and now_ns() - started < 900e9:
        time.sleep(0.005)
    if finished():
        print("%-28s not reached: the work had ended" % name, flush=True)
    at = now_ns()
    copied = size(database + ".compacting")
    if not term:
        # The compacted file in place: the window's answer over the end of
        # the work and the moments after it, then the end of the session.
        time.sleep(3)
    told = now_ns()
    if how == "keys":
        subprocess.run(["xdotool", "key", "ctrl+q"])
    else:
        app.send_signal(signal.SIGHUP if how == "HUP" else signal.SIGTERM)
    app.wait()
    ended = now_ns()
    pings = pings_of(ping)
    # The longest answered ping from the start of the work to the end of the
    # process (a ping left unanswered at the end went to a closed window).
    print("%-28s hold %7.1f ms  idle %5.1f ms  end %6.0f ms  (%s %.1f s, copy %s, file %.2f GB)" %
          (name, longest_hold(pings, started, ended), longest_hold(pings, idle, idled), (ended - told) / 1e6,
           "TERM after" if term else "work took", (at - started) / 1e9,
           "%.2f GB" % (copied / 1e9) if copied >= 0 else "none", size(database) / 1e9), flush=True)
    left = sorted(n for n in os.listdir(data) if n.startswith("Ostrelle.compacting"))
    print("%-28s left beside the file: %s" % ("", left or "nothing"), flush=True)
    if os.environ.get("QV_BENCH_ENDS"):
        whole = subprocess.run(["sqlite3", database, "PRAGMA quick_check"], capture_output=True,
                               text=True).stdout.strip()
        print("%-28s quick_check %s, file %s the one it was" % ("", whole, "as large as" if size(database) ==
                                                                  size(base) else "NOT as large as"), flush=True)
        # The next start, ended once its window is up.
        again = subprocess.Popen([program], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        main_window(again.pid)
        again.send_signal(signal.SIGTERM)
        again.wait()
        left = sorted(n for n in os.listdir(data) if n.startswith("Ostrelle.compacting"))
        print("%-28s left after the next start: %s" % ("", left or "nothing"), flush=True)


def start_without_indexes(bare):
    # The start on the file with no index at all: a TERM 3.5, 5 and 8 s after
    # the program starts, while it makes them behind its progress window.
    count = "SELECT count(*) FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"
    for after in (3.5, 5.0, 8.0):
        for leftover in os.listdir(data):
            if leftover.startswith("Ostrelle"):
                os.remove(os.path.join(data, leftover))
        quiet_prefs()
        shutil.copyfile(bare, database)
        subprocess.run(["sync"])
        launched = now_ns()
        app = subprocess.Popen([program], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        window = main_window(app.pid, name=None)
        ping = subprocess.Popen([pinger, window], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ping.stdout.readline()
        time.sleep(max(0.0, after - (now_ns() - launched) / 1e9))
        told = now_ns()
        app.send_signal(signal.SIGTERM)
        app.wait()
        ended = now_ns()
        pings = pings_of(ping)
        made = subprocess.run(["sqlite3", database, count], capture_output=True, text=True).stdout.strip()
        check = subprocess.run(["sqlite3", database, "PRAGMA quick_check"], capture_output=True,
                               text=True).stdout.strip()
        print("%-28s hold %7.1f ms  end %6.0f ms  (indexes %s, quick_check %s)" %
              ("TERM %.1f s into the start" % after, longest_hold(pings, launched, ended), (ended - told) / 1e6,
               made, check), flush=True)


def main():
    os.makedirs(work, exist_ok=True)
    try:
        make_base()
        print("file: %.2f GB, %d results" % (size(base) / 1e9, rows), flush=True)
        copy = database + ".compacting"
        wal = database + "-wal"
        cases = [
            ("TERM in the check", lambda c: now_ns() - started_at[0] > 1.0e9),
            ("TERM in the removal", lambda c: size(wal) > (64 << 20)),
            ("TERM as the copy begins", lambda c: size(copy) >= 0),
            ("TERM with the copy half made", lambda c: size(copy) >= c // 2),
            ("TERM with the copy most made", lambda c: size(copy) >= c * 9 // 10),
        ]
        if os.environ.get("QV_BENCH_ENDS"):
            # QV_BENCH_ENDS_AT: the sizes, comma-separated (default 1,2,3.5).
            sizes = [float(x) for x in os.environ.get("QV_BENCH_ENDS_AT", "1,2,3.5").split(",")]
            for gb in sizes:
                for how, said in (("TERM", "TERM"), ("HUP", "HUP"), ("keys", "Ctrl+Q")):
                    run("%s with %.1f GB copied" % (said, gb),
                        lambda c, gb=gb: size(copy) >= gb * 1e9, how=how)
            return
        only = os.environ.get("QV_BENCH_ONLY")
        for name, reached in cases:
            if not only or only in name:
                run(name, reached)
        if only:
            return
        # The copy's check: the copy whole (its size stays) and not yet in place.
        last = [0, 0]

        def copy_checked(c):
            s = size(copy)
            if s != last[0]:
                last[0], last[1] = s, now_ns()
                return False
            return s >= c * 9 // 10 and now_ns() - last[1] > 0.3e9

        run("TERM in the copy's check", copy_checked)
        run("a finished Optimize", lambda c: size(copy) < 0 and size(database) < size(base) * 3 // 4, term=False)
        # The start's index building, on the file with every index dropped.
        bare = os.path.join(work, "bare.db")
        shutil.copyfile(base, bare)
        names = subprocess.run(["sqlite3", bare, "SELECT name FROM sqlite_master WHERE type='index' AND sql IS "
                                "NOT NULL"], capture_output=True, text=True).stdout.split()
        subprocess.run(["sqlite3", bare], input="".join("DROP INDEX %s;" % n for n in names) + "VACUUM;",
                       text=True, check=True)
        print("file without its %d indexes: %.2f GB" % (len(names), size(bare) / 1e9), flush=True)
        start_without_indexes(bare)
    finally:
        # QV_BENCH_KEEP keeps the file for another run.
        if not os.environ.get("QV_BENCH_KEEP"):
            shutil.rmtree(work, ignore_errors=True)


started_at = [0]
keep_top = os.environ.get("QV_BENCH_KEEP_TOP", "50")
main()
