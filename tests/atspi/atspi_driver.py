#!/usr/bin/python3
"""Finds the window's controls over AT-SPI by accessible name and role, and presses them.

Used as a command by the accessibility test, the whole-system window test and the demo:
    atspi_driver.py --bus-file FILE wait|press|absent|tree [--role ROLE] [--timeout S] [NAME]
NAME matches an accessible name exactly, or as a part with a leading "~". ROLE is an AT-SPI
role name ("push button", "heading", "notification", ...) or several, separated by commas;
press acts on the first match that has a press action. The bus file holds the address of
the accessibility bus, written by a11y_session.sh; only this process uses it, never the app.
Only single properties are read (a D-Bus Properties.GetAll crashes a Qt 6.4 app).
"""
import argparse
import os
import sys
import time
import warnings

# get_action_name is deprecated in favour of a call this version of the library lacks.
warnings.filterwarnings("ignore", category=DeprecationWarning)

APP_NAME = "vellvpn"
POLL = 0.1


def connect(bus_file, timeout):
    deadline = time.monotonic() + timeout
    while True:
        try:
            with open(bus_file, encoding="utf-8") as f:
                address = f.read().strip()
            if address:
                break
        except FileNotFoundError:
            pass
        if time.monotonic() > deadline:
            sys.exit(f"atspi_driver: no accessibility bus address in {bus_file}")
        time.sleep(POLL)
    os.environ["AT_SPI_BUS_ADDRESS"] = address
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi

    return Atspi


def children(node):
    try:
        count = node.get_child_count()
    except Exception:
        return []
    result = []
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def app_roots(atspi):
    desktop = atspi.get_desktop(0)
    return [a for a in children(desktop) if (safe(a.get_name) or "").lower() == APP_NAME]


def safe(call, *args):
    try:
        return call(*args)
    except Exception:
        return None


def walk(node, depth=0):
    yield node, depth
    for child in children(node):
        yield from walk(child, depth + 1)


def describe(atspi, node):
    states = safe(node.get_state_set)
    flags = []
    if states is not None:
        for state in ("SHOWING", "VISIBLE", "ENABLED", "SELECTED", "CHECKED", "FOCUSED"):
            if states.contains(getattr(atspi.StateType, state)):
                flags.append(state.lower())
    box = safe(node.get_extents, atspi.CoordType.SCREEN)
    size = f"{box.width}x{box.height}" if box is not None else "?"
    return f"{safe(node.get_role_name)!s} \"{safe(node.get_name) or ''}\" {size} [{' '.join(flags)}]"


def shown(atspi, node):
    """Qt keeps hidden items in the tree with zero size; items scrolled out of view keep their
    size but lose the showing state, and can still be pressed."""
    box = safe(node.get_extents, atspi.CoordType.SCREEN)
    return box is not None and box.width > 0 and box.height > 0


def name_matches(pattern, name):
    name = name or ""
    return pattern[1:] in name if pattern.startswith("~") else name == pattern


def find(atspi, name, role):
    found = []
    for root in app_roots(atspi):
        for node, _ in walk(root):
            if role and safe(node.get_role_name) not in role.split(","):
                continue
            if name is not None and not name_matches(name, safe(node.get_name)):
                continue
            if shown(atspi, node):
                found.append(node)
    return found


def tree(atspi):
    lines = []
    for root in app_roots(atspi):
        for node, depth in walk(root):
            lines.append("  " * depth + describe(atspi, node))
    return "\n".join(lines) or "(no vellvpn application on the accessibility bus)"


def press(atspi, nodes):
    """Presses the first of the nodes that has a press action; prints it as it was before."""
    for node in nodes:
        before = describe(atspi, node)
        if press_one(node):
            return before
    return None


def press_one(node):
    count = safe(node.get_n_actions) or 0
    names = [(safe(node.get_action_name, i) or "").lower() for i in range(count)]
    for wanted in ("press", "click", "toggle", "activate"):
        if wanted in names:
            return bool(node.do_action(names.index(wanted)))
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bus-file", required=True)
    parser.add_argument("--role")
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("command", choices=["wait", "press", "absent", "tree"])
    parser.add_argument("name", nargs="?")
    args = parser.parse_intermixed_args()
    atspi = connect(args.bus_file, args.timeout)
    if args.command == "tree":
        deadline = time.monotonic() + args.timeout
        while not app_roots(atspi) and time.monotonic() < deadline:
            time.sleep(POLL)
        print(tree(atspi))
        return
    what = f"{args.role or 'any role'} \"{args.name}\""
    deadline = time.monotonic() + args.timeout
    while True:
        found = find(atspi, args.name, args.role)
        if args.command == "absent" and not found:
            return
        if args.command != "absent" and found:
            if args.command == "wait":
                print(describe(atspi, found[0]))
                return
            pressed = press(atspi, found)
            if pressed is not None:
                print(f"pressed {pressed}")
                return
        if time.monotonic() > deadline:
            verdict = "still shown" if args.command == "absent" else "not found or not pressable"
            sys.exit(f"atspi_driver: {what} {verdict} after {args.timeout:g} s; the tree:\n"
                     + tree(atspi))
        time.sleep(POLL)


if __name__ == "__main__":
    main()
