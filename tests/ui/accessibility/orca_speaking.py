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

Beside what Orca says, SPEECH_FILE gets a line for each step of Orca's own
that a test waits for, in the order they happen:

    KEY released 'Tab'          Orca has handled the key's release
    SYNC qv-orca-sync 3         Orca has heard that an object of the program
                                was given the description "qv-orca-sync 3"
    IDLE                        Orca has handled every event it had heard
    LOCUS push button | Name | spoken   Orca's focus moved, and it presented
                                the object (or "silent": it moved without
                                saying anything)

To know an event for the SYNC line, the helper asks the program for the
object's description, waiting as long as a test waits for anything (two
minutes): a starved program still answers. Orca's own questions keep its
time-out (800 ms), after which it drops the event it asked for; a test sees
that as a step Orca said nothing of, and walks it again.
"""
import importlib.machinery
import importlib.util
import logging
import os
import sys

LAUNCHER = "/usr/bin/orca"
# How long the helper waits for the program's answer, in ms, and the
# time-outs of AT-SPI's clients otherwise (a question, and one to a program
# still starting).
HANG_MS = 120000
ATSPI_MS = 800
ATSPI_STARTING_MS = 15000


def describe(obj):
    try:
        return "%s | %s" % (obj.getRoleName(), obj.name)
    except Exception:  # a dead object or a program that has ended
        return "(gone)"


def watch(steps):
    """Notes Orca's own steps in the speech file (see the head)."""
    import pyatspi
    from orca import event_manager
    from orca import orca

    process_key = event_manager.EventManager._processKeyboardEvent

    def processed_key(self, event):
        answer = process_key(self, event)
        if event.type == pyatspi.KEY_RELEASED_EVENT:
            steps.info("KEY released %r", event.event_string)
        return answer

    event_manager.EventManager._processKeyboardEvent = processed_key

    # A program's events reach Orca in the order sent, and Orca handles them
    # in the order heard: once the queue has run dry after a mark the program
    # sent, Orca has handled all the program told it before the mark.
    enqueue = event_manager.EventManager._enqueue

    def enqueued(self, event):
        if str(getattr(event, "type", "")).startswith("object:property-change:accessible-description"):
            pyatspi.setTimeout(HANG_MS, HANG_MS)
            try:
                description = event.source.description
            except Exception:  # a dead object
                description = ""
            finally:
                pyatspi.setTimeout(ATSPI_MS, ATSPI_STARTING_MS)
            if description.startswith("qv-orca-sync"):
                steps.info("SYNC %s", description)
        return enqueue(self, event)

    event_manager.EventManager._enqueue = enqueued

    dequeue = event_manager.EventManager._dequeue
    depth = [0]

    def dequeued(self):
        depth[0] += 1
        try:
            return dequeue(self)
        finally:
            depth[0] -= 1
            if depth[0] == 0 and self._eventQueue.empty():
                steps.info("IDLE")

    event_manager.EventManager._dequeue = dequeued

    set_locus = orca.setLocusOfFocus

    def locus_set(event, obj, notifyScript=True, force=False):
        before = orca.orca_state.locusOfFocus
        set_locus(event, obj, notifyScript, force)
        after = orca.orca_state.locusOfFocus
        if after is not None and (force or after != before):
            steps.info("LOCUS %s | %s", describe(after), "spoken" if notifyScript else "silent")

    orca.setLocusOfFocus = locus_set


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
    steps = logging.getLogger("qv-orca-steps")
    steps.addHandler(handler)
    steps.setLevel(logging.INFO)
    steps.propagate = False
    watch(steps)
    sys.argv = ["orca", "--user-prefs", prefs]
    # Orca's full debug output, for a run that needs to be looked into: one
    # file for each Orca (a run of two cases starts two), named by its pid.
    if os.environ.get("QV_ORCA_DEBUG_FILE"):
        sys.argv += ["--debug-file", "%s.%d" % (os.environ["QV_ORCA_DEBUG_FILE"], os.getpid())]
    return launcher.main()


if __name__ == "__main__":
    sys.exit(main())
