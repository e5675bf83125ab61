#!/usr/bin/python3
"""scripts/release's signing step, run on a ready program folder (--tree).

The signing key, given as PEM text in QV_RELEASE_KEY, reaches openssl through a
pipe only: no file that holds it is ever written, whether the run ends, is
stopped by a signal, or is killed outright, and no command the script starts
finds it in its environment (openssl, zip, cp, base64 and python3 note theirs). A signal to the script stops the
commands it started (a zip that stalls, and what that started) and removes its
private folder; kill -9 of its process group leaves nothing running.

The zip the script runs is a stand-in that stalls until it is stopped, so every
signal meets the script in the middle of its work. openssl is the real one,
behind a stand-in that notes what kind of file each key argument names.

Usage: release_signals_test.py PATH/TO/scripts/release
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

RELEASE = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


# The hang guard of every wait for a state that comes by construction (the
# suite's qvtest::kHangMs): only a broken script meets it. A run that works
# is waited for to its end, as long as a busy machine takes; CTest's time-out
# guards that.
HANG_SECONDS = 120


def wait_for(predicate, seconds, what):
    # A bound for a state that comes by construction; only a broken script
    # meets it.
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(0.02)
    check(False, what)
    return False


def write(path, text, mode=0o644):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    os.chmod(path, mode)


def session_members(sid):
    """Live processes of the session (zombies already ended)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        state, session = fields[0], int(fields[3])
        if session == sid and state != "Z":
            members.append(int(entry))
    return members


def files_holding(folder, secret):
    found = []
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            try:
                with open(path, "rb") as f:
                    if secret in f.read():
                        found.append(path)
            except OSError:
                pass
    return found


base = tempfile.mkdtemp(prefix="release-signals-")
tmp = os.path.join(base, "tmp")
stubs = os.path.join(base, "stubs")
tree = os.path.join(base, "tree")
for folder in (tmp, stubs, os.path.join(tree, "bin"), os.path.join(tree, "share/quorvane/Resources")):
    os.makedirs(folder)
write(os.path.join(tree, "bin/quorvane"), "#!/bin/sh\n", 0o755)
write(os.path.join(tree, "share/quorvane/version"), "9.8.7\n")
write(os.path.join(tree, "share/quorvane/Resources/readme.txt"), "resources\n")

# The key lives in this process's memory only.
key = subprocess.run(["openssl", "genpkey", "-algorithm", "ed25519"], check=True, capture_output=True).stdout
secret = key.decode().splitlines()[1].encode()  # the Base64 body

real_zip = subprocess.run(["sh", "-c", "command -v zip"], capture_output=True, text=True).stdout.strip()
real_openssl = subprocess.run(["sh", "-c", "command -v openssl"], capture_output=True, text=True).stdout.strip()
if not real_zip or not real_openssl:
    print("release_signals_test needs zip and openssl", file=sys.stderr)
    sys.exit(1)
# Each stand-in notes whether the key is in its environment, then does its work.
NOTE_ENVIRONMENT = """if [ -n "${QV_RELEASE_KEY+set}" ]; then echo "$(basename "$0") has the key" >>"$ENV_LOG";
else echo "$(basename "$0") clear" >>"$ENV_LOG"; fi
"""
for tool in ("cp", "base64", "python3"):
    real = subprocess.run(["sh", "-c", f"command -v {tool}"], capture_output=True, text=True).stdout.strip()
    write(os.path.join(stubs, tool), f'#!/bin/sh\n{NOTE_ENVIRONMENT}exec {real} "$@"\n', 0o755)
write(os.path.join(stubs, "zip"), f"""#!/bin/sh
{NOTE_ENVIRONMENT}if [ -n "$STALL_MARK" ]; then
    # The sleep runs before the mark is written: whoever sees the mark sees
    # both of them.
    sleep 1000 &
    : >"$STALL_MARK"
    wait
    exit 1
fi
exec {real_zip} "$@"
""", 0o755)
write(os.path.join(stubs, "openssl"), f"""#!/bin/sh
{NOTE_ENVIRONMENT}sign=""
for a in "$@"; do [ "$a" = "-sign" ] && sign=" sign"; done
previous=""
for a in "$@"; do
    case "$previous" in
        -in | -inkey) printf '%s%s %s %s\\n' "$1" "$sign" "$previous" "$(stat -L -c %F "$a")" >>"$KEY_LOG" ;;
    esac
    previous=$a
done
exec {real_openssl} "$@"
""", 0o755)

key_log = os.path.join(base, "key-args.log")
env_log = os.path.join(base, "environments.log")


def start(out, stall_mark=""):
    """The script on the tree; its standard error goes to out + ".err" (a file:
    a pipe would stay open as long as anything it started runs on)."""
    env = dict(os.environ)
    env.update({
        "PATH": stubs + ":" + env.get("PATH", "/usr/bin:/bin"),
        "TMPDIR": tmp,
        "QV_RELEASE_KEY": key.decode(),
        "KEY_LOG": key_log,
        "ENV_LOG": env_log,
        "STALL_MARK": stall_mark,
    })
    env.pop("QV_RELEASE_KEY_FILE", None)
    # A session of its own: the script leads its process group, and whatever
    # it starts stays in the session, even in a group of its own.
    with open(out + ".err", "wb") as err:
        return subprocess.Popen(["bash", RELEASE, "--tree", tree, "--out", out], env=env, start_new_session=True,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)


def said(out):
    with open(out + ".err", "rb") as f:
        return f.read().decode(errors="replace")


# 1. A whole run: a signature that verifies, every key argument a pipe.
out = os.path.join(base, "out-whole")
run = start(out)
run.wait()
check(run.returncode == 0, f"a whole run succeeds ({run.returncode}: {said(out)})")
archive = os.path.join(out, "downloads/quorvane-9.8.7.zip")
if os.path.exists(archive + ".sig"):
    public = subprocess.run(["openssl", "pkey", "-pubout"], input=key, check=True, capture_output=True).stdout
    write(os.path.join(base, "public.pem"), public.decode())
    signature = os.path.join(base, "signature")
    subprocess.run(["base64", "-d", "-i", archive + ".sig"], check=True, stdout=open(signature, "wb"))
    verify = subprocess.run(["openssl", "pkeyutl", "-verify", "-rawin", "-pubin", "-inkey",
                             os.path.join(base, "public.pem"), "-in", archive, "-sigfile", signature],
                            capture_output=True)
    check(verify.returncode == 0, "the archive's signature verifies with the key's public half")
    check(subprocess.run(["unzip", "-tq", archive], capture_output=True).returncode == 0, "unzip -t reads the archive")
else:
    check(False, "the whole run wrote the signature")
with open(key_log, encoding="utf-8") as f:
    uses = f.read().splitlines()
key_uses = [u for u in uses if u.startswith("pkey ") or u.startswith("pkeyutl sign -inkey")]
check(any(u.startswith("pkeyutl sign -inkey") for u in key_uses), f"the archive was signed ({uses})")
check(len(key_uses) >= 3 and all(u.endswith(" fifo") for u in key_uses),
      f"openssl read the key from a pipe every time ({key_uses})")
check(files_holding(base, secret) == [], "no file holds the key after a whole run")
with open(env_log, encoding="utf-8") as f:
    environments = f.read().splitlines()
check({e.split()[0] for e in environments} >= {"openssl", "zip", "cp", "base64", "python3"},
      f"every stand-in ran ({environments})")
check(all(e.endswith(" clear") for e in environments),
      f"no command the script started had the key in its environment ({environments})")
check(os.listdir(tmp) == [], f"the private folder is gone ({os.listdir(tmp)})")

# 2. Signals while the archive is being made.
cases = [
    ("SIGTERM to the script", signal.SIGTERM, False, 143),
    ("SIGINT to the script", signal.SIGINT, False, 130),
    ("SIGHUP to the script", signal.SIGHUP, False, 129),
    ("kill -9 of its process group", signal.SIGKILL, True, -9),
]
for name, sig, group, code in cases:
    mark = os.path.join(base, "stalled")
    if os.path.exists(mark):
        os.remove(mark)
    out = os.path.join(base, "out-" + str(int(sig)))
    run = start(out, mark)
    if not wait_for(lambda: os.path.exists(mark) or run.poll() is not None, HANG_SECONDS, f"{name}: zip was started"):
        run.kill()
        continue
    check(run.poll() is None, f"{name}: the script waits for zip")
    check(len(session_members(run.pid)) >= 3, f"{name}: the script, zip and zip's sleep run")
    check(files_holding(base, secret) == [], f"{name}: no file holds the key while the archive is made")
    if group:
        os.killpg(run.pid, sig)
    else:
        os.kill(run.pid, sig)
    try:
        run.wait(timeout=HANG_SECONDS)
    except subprocess.TimeoutExpired:
        check(False, f"{name}: the script ended")
        os.killpg(run.pid, signal.SIGKILL)
        run.wait()
    check(run.returncode == code, f"{name}: exit status {run.returncode}, expected {code}")
    wait_for(lambda: session_members(run.pid) == [], HANG_SECONDS, f"{name}: nothing the script started runs on "
             f"({session_members(run.pid)})")
    check(files_holding(base, secret) == [], f"{name}: no file holds the key afterwards")
    if not group:
        check(os.listdir(tmp) == [], f"{name}: the private folder is gone ({os.listdir(tmp)})")
        check("stopped" in said(out), f"{name}: the script says it stopped")
    else:
        for leftover in os.listdir(tmp):
            subprocess.run(["rm", "-rf", os.path.join(tmp, leftover)])
    check(not os.path.exists(os.path.join(out, "downloads/quorvane-9.8.7.zip.sig")),
          f"{name}: no signature was written")

subprocess.run(["rm", "-rf", base])
if failures:
    print(f"{len(failures)} check(s) failed", file=sys.stderr)
    sys.exit(1)
print("release signing: key only through pipes; signals stop the script and its children")
