#!/usr/bin/python3
"""Runs the Orca screen reader, writing every line it speaks to a file.

    orca_speaking.py SPEECH_FILE PREFS_DIR

Orca is started as its own launcher starts it (/usr/bin/orca), with its
settings in PREFS_DIR. Each utterance is appended to SPEECH_FILE as it is
spoken, one "SPEECH OUTPUT: 'text'" line each, written through at once (Orca's
debug file is buffered and only written out in blocks). Speech goes to the
speech server named by SPEECHD_ADDRESS.

The launcher refuses to start while any other Orca of this user runs (it asks
pgrep for a process named orca, on any display): that check is left out, so
that a reader on this private desktop neither waits for nor stops a reader on
another one. Ends on SIGTERM.
"""
import importlib.machinery
import importlib.util
import logging
import os
import sys

LAUNCHER = "/usr/bin/orca"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    speech_file, prefs = sys.argv[1], sys.argv[2]
    loader = importlib.machinery.SourceFileLoader("orca_launcher", LAUNCHER)
    spec = importlib.util.spec_from_loader("orca_launcher", loader)
    launcher = importlib.util.module_from_spec(spec)
    loader.exec_module(launcher)
    launcher.otherOrcas = lambda: []
    # Orca's speech module logs each utterance to the "speech" log (kept for
    # its own regression tests); a file handler writes each one through.
    handler = logging.FileHandler(speech_file, encoding="utf-8")
    handler.setFormatter(logging.Formatter("%(message)s"))
    speech = logging.getLogger("speech")
    speech.addHandler(handler)
    speech.setLevel(logging.INFO)
    sys.argv = ["orca", "--user-prefs", prefs]
    # Orca's full debug output, for a run that needs to be looked into.
    if os.environ.get("QV_ORCA_DEBUG_FILE"):
        sys.argv += ["--debug-file", os.environ["QV_ORCA_DEBUG_FILE"]]
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
