#!/usr/bin/python3
# The Termquarry import as the user meets it, with the real program on a desktop
# of its own: a Termquarry file of KEYWORDS suggested keywords over four
# websites (nine in ten the first website's, six in seven of them marked for
# export, as bench_companions_termquarry makes them), the first website's
# exported keywords imported into a tracked website through the Termquarry
# window (Window menu, the website chosen in the row's menu, Import), while the
# main window takes a new keyword every few seconds. Reported per size:
#  - hold: the longest round trip of the window manager's ping to the main
#    window (qv_window_ping) from the press of Import to three seconds after
#    the window closed, and the same pings over the idle loop just before
#    (idle), with the longest of those sent in the first and the last
#    second of the import (begin, end);
#  - time: from the press of Import until the window closed (the import done,
#    the log given back, the counts made);
#  - peak: the program's peak resident memory from the press on (VmHWM, reset);
#  - the sqlite3 tool doing the same rows on a copy of the same rank file in
#    the same run (one INSERT ... SELECT of the keywords the website lacks,
#    one commit): its time and peak memory, and the ratio;
#  - the keywords stored (checked with the sqlite3 tool) and the main window's
#    edits stored.
# Run as
#   scripts/desktop-session /usr/bin/python3 bench/companions/termquarry_import.py \
#       build/src/app/quorvane build/bench/support/qv_window_ping WORK [KEYWORDS...]
# (default 6000000 10000000); QV_BENCH_SHOW_TARGET=1 has the main window show
# (and take its edits in) the website the keywords go to; QV_BENCH_EDIT_EVERY
# sets the seconds between two edits (0: none). The files are made in WORK by the sqlite3 tool and
# deleted at the end (kept when QV_BENCH_KEEP is set).

import os
import resource
import shutil
import signal
import subprocess
import sys
import time

program, pinger, work = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
sizes = [int(a) for a in sys.argv[4:]] or [6_000_000, 10_000_000]
home = os.path.join(work, "home")
data = os.path.join(home, ".local/share")
folder = os.path.join(data, "Quorvane")
database = os.path.join(folder, "Ostrelle")
base = os.path.join(work, "ranks.db")
SITE = "http://www.example.com"
# The website the main window shows and takes its edits in, beside the import's.
EDITED = "http://www.other.example"
TITLE = "Tellmoor Termquarry Import"

PREFS = ('<?xml version="1.0" encoding="UTF-8"?><TransportableItem><dictionary>'
         '<item><key>Check_Version</key><boolean>0</boolean></item>'
         '<item><key>Current_Version</key><string>2.2.0</string></item>'
         '<item><key>ses_updated</key><double>4000000000</double></item>'
         '</dictionary></TransportableItem>')


def env():
    e = dict(os.environ)
    e.update(HOME=home, XDG_DATA_HOME=data, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    return e


def quiet_prefs():
    for f in (folder, os.path.join(home, ".config")):
        os.makedirs(f, exist_ok=True)
        with open(os.path.join(f, "com.tellmoorsoft.quorvane.xml"), "w") as out:
            out.write(PREFS)


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def windows_named(pid, title):
    # The process's visible windows whose name begins with the title (a
    # search by pattern alone also finds windows made but never shown).
    found = []
    for w in subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "."],
                            capture_output=True, text=True).stdout.split():
        name = subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True).stdout.strip()
        if name == title or name.startswith(title + " \u2014"):
            found.append(w)
    return found


def window_of(pid, title, wait=120):
    end = time.time() + wait
    while time.time() < end:
        found = windows_named(pid, title)
        if found:
            return found[0]
        time.sleep(0.05)
    return None


def sqlite(path, sql):
    return subprocess.run(["sqlite3", path], input=sql, text=True, check=True, capture_output=True).stdout.strip()


def termquarry_file(n):
    path = os.path.join(work, "Termquarrys-%d" % n)
    if not os.path.exists(path):
        sqlite(path + ".part",
               "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
               "CREATE TABLE options (key TEXT, keyvalue TEXT); INSERT INTO options VALUES('version','1.0');"
               "CREATE TABLE urls (id INTEGER PRIMARY KEY, url TEXT);"
               "INSERT INTO urls VALUES(1,'example.com'),(2,'example.org'),(3,'example.net'),"
               "(4,'nothing-yet.example');"
               "CREATE TABLE suggested (id INTEGER PRIMARY KEY, urlid INTEGER, keyword TEXT, export INTEGER);"
               "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM k WHERE i<%d) "
               "INSERT INTO suggested (urlid, keyword, export) SELECT CASE WHEN i%%10<>0 THEN 1 ELSE "
               "2+(i/10)%%3 END, 'keyword phrase '||i||' '||(i*7919%%1000), i%%7<>6 FROM k; COMMIT;" % (n - 1))
        os.rename(path + ".part", path)
    return path


def exported(n):
    return sum(1 for i in range(n) if i % 10 != 0 and i % 7 != 6)


def make_base():
    # The program's own new file, with one tracked website and nothing else.
    if os.path.exists(base):
        return
    shutil.rmtree(home, ignore_errors=True)
    quiet_prefs()
    app = subprocess.Popen([program], env=env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window_of(app.pid, "Quorvane")
    app.send_signal(signal.SIGTERM)
    app.wait()
    sqlite(database, "DELETE FROM keywords; DELETE FROM checks; DELETE FROM urls;"
                     "INSERT INTO urls (url) VALUES('%s'); INSERT INTO urls (url) VALUES('%s');"
                     "PRAGMA wal_checkpoint(TRUNCATE);" % (SITE, EDITED))
    shutil.copyfile(database, base)


def status_kb(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1])
    return 0


def pings_of(ping):
    out, _ = ping.communicate()
    return [tuple(int(x) for x in line.split()) for line in out.decode().splitlines()
            if len(line.split()) == 2 and line.split()[0].isdigit()]


def longest(pings, start, end):
    holds = [(a - s) for s, a in pings if start <= s <= end and a]
    return max(holds) / 1e6 if holds else float("nan")


def run_cli(tq):
    # The same rows by the sqlite3 tool, on a copy of the same rank file.
    copy = os.path.join(work, "cli.db")
    shutil.copyfile(base, copy)
    subprocess.run(["sync"])
    sql = ("ATTACH '%s' AS tq; BEGIN; INSERT INTO keywords (urlid, keyword) SELECT w.id, keyword FROM "
           "tq.suggested s, (SELECT id FROM urls WHERE url='%s') w WHERE s.export=1 AND s.urlid=1 AND NOT EXISTS "
           "(SELECT 1 FROM keywords k WHERE k.urlid=w.id AND k.keyword=s.keyword); COMMIT;\n" % (tq, SITE))
    started = now_ns()
    cli = subprocess.Popen(["sqlite3", copy], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    cli.stdin.write(sql.encode())
    cli.stdin.close()
    _, status, usage = os.wait4(cli.pid, 0)
    took = (now_ns() - started) / 1e9
    stored = sqlite(copy, "SELECT count(*) FROM keywords")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(copy + suffix):
            os.remove(copy + suffix)
    return took, usage.ru_maxrss / 1024, int(stored), status == 0


def shot(name):
    if os.environ.get("QV_BENCH_SHOTS"):
        subprocess.run(["import", "-window", "root", os.path.join(os.environ["QV_BENCH_SHOTS"], name + ".png")])


def run(n):
    tq = termquarry_file(n)
    for leftover in os.listdir(folder):
        if leftover.startswith("Ostrelle"):
            os.remove(os.path.join(folder, leftover))
    quiet_prefs()
    shutil.copyfile(base, database)
    os.makedirs(os.path.join(data, "Termquarrys"), exist_ok=True)
    link = os.path.join(data, "Termquarrys", "Termquarrys")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(tq, link)
    subprocess.run(["sync"])
    log = open(os.path.join(work, "program-%d.log" % n), "w")
    app = subprocess.Popen([program], env=env(), stdout=log, stderr=log)
    main = window_of(app.pid, "Quorvane")
    ping = subprocess.Popen([pinger, main], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    assert ping.stdout.readline().strip() == b"ready"
    try:
        subprocess.run(["xdotool", "windowactivate", "--sync", main])
        # The other website selected (the list's second row), for the main window's new keywords;
        # with QV_BENCH_SHOW_TARGET set, the website the keywords go to (its first row).
        row = 0 if os.environ.get("QV_BENCH_SHOW_TARGET") else 1
        subprocess.run(["xdotool", "mousemove", "--window", main, "86", str(114 + 24 * row), "click", "1"])
        time.sleep(0.5)
        tqw = None
        for _ in range(5):
            # No key held from before (a run ended in a chord leaves it held), then
            # from the File menu: New Website, New Keyword, Import Keyword List,
            # Import From Termquarry.
            subprocess.run(["xdotool", "keyup", "Control_L", "Control_R", "Shift_L", "Shift_R", "Alt_L", "Alt_R"])
            subprocess.run(["xdotool", "windowactivate", "--sync", main])
            subprocess.run(["xdotool", "key", "--delay", "200", "alt+f", "Down", "Down", "Down", "Return"])
            tqw = window_of(app.pid, TITLE, wait=10)
            if tqw:
                break
            subprocess.run(["xdotool", "key", "Escape"])
            time.sleep(0.5)
            subprocess.run(["xdotool", "key", "Escape"])
        if not tqw:
            raise SystemExit("the Termquarry window did not open")
        shot("opened")
        time.sleep(max(1.0, n / 4e6))  # its websites and their counts read on a worker
        subprocess.run(["xdotool", "windowactivate", "--sync", tqw])
        time.sleep(0.3)
        # The first row's website cell: its menu, then the tracked website.
        subprocess.run(["xdotool", "mousemove", "--window", tqw, str(102 + 20 + 200 + 60), str(82 + 24 + 12),
                        "click", "1"])
        time.sleep(0.8)
        shot("menu")
        # Its second item (the menu opens at the pointer; "none" is first).
        subprocess.run(["xdotool", "mousemove_relative", "--", "60", "31", "click", "1"])
        time.sleep(0.8)
        shot("chosen")
        idle = now_ns()
        time.sleep(2)
        idled = now_ns()
        with open("/proc/%d/clear_refs" % app.pid, "w") as f:
            f.write("5")
        subprocess.run(["xdotool", "windowactivate", "--sync", tqw])
        # Import..., clicked.
        subprocess.run(["xdotool", "mousemove", "--window", tqw, "501", "304", "click", "1"])
        started = now_ns()
        time.sleep(0.5)
        shot("importing")
        # The main window's edits: a new keyword every three seconds.
        edits = 0
        edited_at = []
        next_edit = started + 1.5e9
        ended = None
        every = float(os.environ.get("QV_BENCH_EDIT_EVERY", "3"))
        while now_ns() - started < (120 + n / 5e4) * 1e9:
            if not windows_named(app.pid, TITLE):
                ended = now_ns()
                break
            if every > 0 and now_ns() >= next_edit:
                subprocess.run(["xdotool", "windowactivate", "--sync", main])
                subprocess.run(["xdotool", "key", "ctrl+shift+n"])
                subprocess.run(["xdotool", "type", "--delay", "5", "an edit beside the import %d" % edits])
                subprocess.run(["xdotool", "key", "Return"])
                edits += 1
                edited_at.append(now_ns())
                next_edit = now_ns() + every * 1e9
            time.sleep(0.02)
        if ended is None:
            shot("not-ended-%d" % n)
            raise SystemExit("the import did not end")
        peak = status_kb(app.pid, "VmHWM:") / 1024
        time.sleep(3)
        after = now_ns()
    finally:
        # Ended however the run went (a window that did not open leaves the program).
        if app.poll() is None:
            app.send_signal(signal.SIGTERM)
            app.wait()
    pings = pings_of(ping)
    stored = int(sqlite(database, "SELECT count(*) FROM keywords WHERE keyword LIKE 'keyword phrase %'"))
    edited = int(sqlite(database, "SELECT count(*) FROM keywords WHERE keyword LIKE 'an edit beside the import %'"))
    cli_s, cli_mb, cli_stored, cli_ok = run_cli(tq)
    took = (ended - started) / 1e9
    print("%9d keywords: hold %6.1f ms (begin %5.1f, end %5.1f; idle %5.1f)  time %6.1f s  peak %5.0f MB  |  "
          "sqlite3 %6.1f s %4.0f MB  x%.2f  |  stored %d of %d (sqlite3 %d%s), edits stored %d of %d" %
          (n, longest(pings, started, after), longest(pings, started, started + 1e9),
           longest(pings, ended - 1e9, after), longest(pings, idle, idled), took, peak, cli_s, cli_mb,
           took / cli_s, stored, exported(n), cli_stored, "" if cli_ok else ", failed", edited, edits), flush=True)
    # Every hold over 100 ms, from the press of Import, and the edits' moments.
    holds = ["%.1f s: %.0f ms" % ((s - started) / 1e9, (a - s) / 1e6) for s, a in pings
             if started <= s <= after and a and a - s > 100e6]
    print("           holds over 100 ms: %s; edits at %s; window closed at %.1f s" %
          (", ".join(holds) or "none", ", ".join("%.1f s" % ((t - started) / 1e9) for t in edited_at) or "-",
           took), flush=True)
    return stored == exported(n)


def main():
    os.makedirs(work, exist_ok=True)
    whole = True
    try:
        make_base()
        for n in sizes:
            whole = run(n) and whole
    finally:
        if not os.environ.get("QV_BENCH_KEEP"):
            shutil.rmtree(work, ignore_errors=True)
    sys.exit(0 if whole else 1)


main()
