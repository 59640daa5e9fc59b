#!/usr/bin/python3
# Prints what a screen reader finds in the windows of one program, found by its
# process id: one line for each control on screen, as
# WINDOW<TAB>ROLE<TAB>NAME<TAB>DESCRIPTION.
import sys

import pyatspi

CONTROLS = {
    "push button", "toggle button", "check box", "radio button", "combo box",
    "text", "password text", "spin button", "slider", "list", "table", "tree",
    "tree table", "page tab", "menu item", "check menu item", "scroll bar",
}


def walk(node, window, depth=0):
    if node is None or depth > 40:
        return
    try:
        role = node.getRoleName()
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return
    if not showing:
        return
    if role in CONTROLS:
        name = (node.name or "").replace("\t", " ").replace("\n", "\\n")
        desc = (node.description or "").replace("\t", " ").replace("\n", "\\n")
        print(f"{window}\t{role}\t{name}\t{desc}")
        if role in ("list", "table", "tree", "tree table", "combo box"):
            return  # their items are data
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        walk(child, window, depth + 1)


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            walk(window, window.name or "?")
    print("end")


main()
