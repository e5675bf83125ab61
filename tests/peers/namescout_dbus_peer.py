#!/usr/bin/python3
"""A stand-in for the Namescout program on a D-Bus bus.

Owns com.tellmoorsoft.namescout and serves AddDomain(s) on
/com/tellmoorsoft/namescout, writing each domain it is handed to the log file
(one per line). --mode record answers, error answers with an error, stall
never answers. The bus is --address, or the one that started it (activation).
Prints "ready" once the name is owned.
"""
import argparse
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "com.tellmoorsoft.namescout"


class Namescout(dbus.service.Object):
    def __init__(self, bus, mode, log):
        super().__init__(bus, "/com/tellmoorsoft/namescout")
        self.mode = mode
        self.log = log
        self.stalled = []

    @dbus.service.method(NAME, in_signature="s", out_signature="", async_callbacks=("ok", "fail"))
    def AddDomain(self, domain, ok, fail):
        with open(self.log, "a", encoding="utf-8") as f:
            f.write(domain + "\n")
        if self.mode == "error":
            fail(dbus.exceptions.DBusException("This version cannot add domains.",
                                               name=NAME + ".Error.NotSupported"))
        elif self.mode == "stall":
            self.stalled.append((ok, fail))  # never answered
        else:
            ok()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default=os.environ.get("DBUS_STARTER_ADDRESS", ""))
    parser.add_argument("--mode", choices=["record", "error", "stall"], default="record")
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(args.address)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    peer = Namescout(bus, args.mode, args.log)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    bus.call_on_disconnection(lambda _conn: loop.quit())
    loop.run()
    del name, peer


if __name__ == "__main__":
    sys.exit(main())
