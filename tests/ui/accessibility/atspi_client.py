#!/usr/bin/python3
"""Reads a running application through AT-SPI, as a screen reader does.

    atspi_client.py PID [--press NAME]... [--act NAME ACTION]... [--act-cell TABLE ROW COLUMN ACTION]...
                    [--act-when-shown NAME ACTION]... [--no-tree]
    atspi_client.py PID --listen MARK

Finds the application of process PID on the accessibility bus, writes its
windows as JSON to standard output (role, name, description, states, actions,
children; a table or list also gives its rows and columns, the texts, roles,
states and actions of its first cells, read through the Table interface, and how many
of its children have each role) and, for each --press, does the
first action of the first object named NAME that has one; each --act does the
action named ACTION of it, as an assistive tool sends that action, and tells
the actions it offers. --no-tree leaves the tree out. Exits 2 when the
application does not appear on the bus within 20 seconds.

With --listen it hears the application's events as a screen reader does
(a window activated, focus, checked, name and value changes): it writes
"ready" on a line once it listens and "started" once it first hears an
object renamed "qv-..." (the application then knows of the listener),
"seen NAME" for each such renaming (every event sent before it has been
heard), and keeps each event heard until an object of the application is
renamed MARK, and writes the events as JSON (type, detail, and the source's
role, name, states, its value as read when the event is heard, the window it
stands in and, for a cell, its row and column). Events arrive in the order
the application sent them, so the mark comes after every event before it.
"""
import json
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

MAX_TABLE_ROWS = 40
MAX_NODES = 4000
MAX_COUNTED_CHILDREN = 400


def find_app(pid):
    deadline = time.time() + 20
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except gi.repository.GLib.Error:
                continue
        time.sleep(0.2)
    return None


def states(obj):
    s = obj.get_state_set()
    names = []
    for st in ("active", "focusable", "focused", "selected", "checkable", "checked", "pressed", "enabled", "sensitive",
               "showing", "visible", "expandable", "expanded", "multiselectable", "indeterminate"):
        if s.contains(getattr(Atspi.StateType, st.upper())):
            names.append(st)
    return names


def actions(obj):
    act = obj.get_action_iface()
    if act is None:
        return []
    return [act.get_action_name(i) for i in range(act.get_n_actions())]


def table_of(obj):
    table = obj.get_table_iface()
    if table is None:
        return None
    rows, cols = table.get_n_rows(), table.get_n_columns()
    cells = []
    kinds = []
    for r in range(min(rows, MAX_TABLE_ROWS)):
        row = []
        kind = []
        for c in range(cols):
            cell = table.get_accessible_at(r, c)
            row.append(cell.get_name() if cell is not None else None)
            kind.append({"role": cell.get_role_name(), "states": states(cell), "actions": actions(cell)}
                        if cell is not None else None)
        cells.append(row)
        kinds.append(kind)
    headings = [table.get_column_description(c) for c in range(cols)]
    # The children's roles as a screen reader counts them (a list's items).
    roles = {}
    for i in range(min(obj.get_child_count(), MAX_COUNTED_CHILDREN)):
        child = obj.get_child_at_index(i)
        role = child.get_role_name() if child is not None else "none"
        roles[role] = roles.get(role, 0) + 1
    return {"rows": rows, "columns": cols, "headings": headings, "cells": cells, "kinds": kinds,
            "childRoles": roles}


count = 0


def walk(obj):
    global count
    count += 1
    node = {
        "role": obj.get_role_name(),
        "name": obj.get_name(),
        "description": obj.get_description(),
        "states": states(obj),
        "actions": actions(obj),
    }
    table = table_of(obj)
    if table is not None:
        node["table"] = table
        node["childCount"] = obj.get_child_count()
        return node
    children = []
    for i in range(obj.get_child_count()):
        if count >= MAX_NODES:
            break
        child = obj.get_child_at_index(i)
        if child is not None:
            children.append(walk(child))
    node["children"] = children
    return node


def find_first(obj, take):
    """The first object of the tree that take() accepts; a table's cells are not searched."""
    if take(obj):
        return obj
    if obj.get_table_iface() is not None:
        return None
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            found = find_first(child, take)
            if found is not None:
                return found
    return None


def find_named(obj, name):
    return find_first(obj, lambda o: o.get_name() == name and o.get_action_iface() is not None and
                      o.get_action_iface().get_n_actions() > 0)


def find_table(obj, name):
    return find_first(obj, lambda o: o.get_name() == name and o.get_table_iface() is not None)


def do_named_action(target, action):
    offered = actions(target)
    index = 0 if action is None else (offered.index(action) if action in offered else -1)
    done = index >= 0 and bool(target.get_action_iface().do_action(index))
    return offered, done


class FocusWatch:
    """The objects of the application the focus events name, as they come."""

    def __init__(self, pid):
        self.pid = pid
        self.seen = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:state-changed:focused")

    def on_event(self, event):
        try:
            source = event.source
            if event.detail1 and source is not None and source.get_process_id() == self.pid:
                self.seen.append(source)
        except gi.repository.GLib.Error:
            pass

    def find(self, app, name, seconds):
        from gi.repository import GLib  # noqa: E402

        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.pending():
                context.iteration(False)
            for source in reversed(self.seen):
                for obj in (source, source.get_parent()):
                    found = find_named(obj, name) if obj is not None else None
                    if found is not None:
                        return found
            found = find_named(app, name)
            if found is not None:
                return found
            time.sleep(0.05)
        return None


def cell_place(obj):
    """A cell's row and column, from its place in its table."""
    parent = obj.get_parent()
    table = parent.get_table_iface() if parent is not None else None
    if table is None:
        return None
    index = obj.get_index_in_parent()
    return [table.get_row_at_index(index), table.get_column_at_index(index)]


def window_of(obj):
    """The name of the window an object stands in: its ancestor just below the application."""
    while obj is not None:
        parent = obj.get_parent()
        if parent is None or parent.get_role() == Atspi.Role.APPLICATION:
            return obj.get_name()
        obj = parent
    return None


def value_of(obj):
    value = obj.get_value_iface()
    return value.get_current_value() if value is not None else None


def listen(pid, mark):
    from gi.repository import GLib  # noqa: E402

    heard = []
    started = []
    loop = GLib.MainLoop()

    def on_event(event):
        kind = event.type
        detail1 = event.detail1
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            name = source.get_name()
            if kind.startswith("object:property-change:accessible-name") and name == mark:
                loop.quit()
                return
            if kind.startswith("object:property-change:accessible-name") and name.startswith("qv-"):
                print("seen " + name, flush=True)
                if not started:
                    started.append(True)
                    print("started", flush=True)
                return
            if not started:
                return
            heard.append({
                "type": kind,
                "detail1": detail1,
                "role": source.get_role_name(),
                "name": name,
                "description": source.get_description(),
                "states": states(source),
                "cell": cell_place(source),
                "value": value_of(source),
                "parent": source.get_parent().get_name() if source.get_parent() is not None else None,
                "window": window_of(source),
            })
        except gi.repository.GLib.Error as e:
            if started:
                heard.append({"type": kind, "detail1": detail1, "error": str(e)})

    listener = Atspi.EventListener.new(on_event)
    # The name changes last: when the application sends the first of them, it
    # knows of the listeners registered before.
    for kind in ("window:activate", "object:state-changed:active", "object:state-changed:focused",
                 "object:state-changed:checked", "focus:",
                 "object:property-change:accessible-value", "object:value-changed",
                 "object:property-change:accessible-name"):
        listener.register(kind)
    print("ready", flush=True)
    GLib.timeout_add_seconds(120, loop.quit)
    loop.run()
    print(json.dumps({"events": heard}))
    return 0


def main():
    pid = int(sys.argv[1])
    if len(sys.argv) == 4 and sys.argv[2] == "--listen":
        return listen(pid, sys.argv[3])
    presses = []
    tree = True
    args = sys.argv[2:]
    while args:
        if args[0] == "--press" and len(args) > 1:
            presses.append((args[1], None))
            args = args[2:]
        elif args[0] == "--act" and len(args) > 2:
            presses.append((args[1], args[2]))
            args = args[3:]
        elif args[0] == "--act-cell" and len(args) > 4:
            presses.append(((args[1], int(args[2]), int(args[3])), args[4]))
            args = args[5:]
        elif args[0] == "--act-when-shown" and len(args) > 2:
            presses.append((("shown", args[1]), args[2]))
            args = args[3:]
        elif args[0] == "--no-tree":
            tree = False
            args = args[1:]
        else:
            sys.exit("unknown argument " + args[0])
    app = find_app(pid)
    if app is None:
        print(json.dumps({"error": "application %d not on the accessibility bus" % pid}))
        return 2
    pressed = []
    watch = FocusWatch(pid) if any(isinstance(n, tuple) and n[0] == "shown" for n, _ in presses) else None
    for name, action in presses:
        if isinstance(name, tuple) and name[0] == "shown":
            name = name[1]
            target = watch.find(app, name, 60)
        elif isinstance(name, tuple):
            table_obj = find_table(app, name[0])
            table = table_obj.get_table_iface() if table_obj is not None else None
            target = table.get_accessible_at(name[1], name[2]) if table is not None else None
            name = "%s %d,%d" % name
        else:
            target = find_named(app, name)
        if target is None:
            pressed.append({"name": name, "done": False})
            continue
        offered, done = do_named_action(target, action)
        pressed.append({"name": name, "action": action, "actions": offered, "done": done})
    print(json.dumps({"app": walk(app) if tree else {}, "pressed": pressed}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
