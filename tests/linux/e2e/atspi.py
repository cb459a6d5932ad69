#!/usr/bin/python3
"""Reads vek's windows as a screen reader does, through AT-SPI.

    atspi.py prompt [TIMEOUT]   the prompt's state, one key=value per line
    atspi.py notice [TIMEOUT]   the text of the no-tray notice
    atspi.py menu [TIMEOUT]     the open pop-up menu, after a Down key to it
                                (which lights its first live item): items
                                (names joined by |, separators as -), rect
                                (left top right bottom), and for each item
                                NAME.enabled and NAME.checked (0/1)
    atspi.py summary TITLE [TIMEOUT]
                                the summary window of that title: spans (the
                                radio buttons' names, joined by |), checked
                                (the checked one), header (the columns,
                                joined by |), rows (their count) and row.N
                                (its cells joined by |, from 1), labels (the
                                texts shown, joined by |), buttons, focus,
                                and for each button NAME.enabled (0/1)

Waits up to TIMEOUT seconds (default 10) for the window; exits 1 without it.
Keys of `prompt`: title, question, field (the answer's text), selection
(start end, in characters), items (the list, joined by |), focus (the
focused control's name or role), and for each control NAME.enabled (0/1);
on a return also away (the line above the question), check (the check
box's name) and check.checked (0/1).
"""
import sys
import time

import pyatspi


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def window(title, timeout):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "vek":
                continue
            for win in app:
                if win is not None and win.name == title and \
                        win.getState().contains(pyatspi.STATE_SHOWING):
                    return win
        time.sleep(0.05)
    return None


def state(node, which):
    return 1 if node.getState().contains(which) else 0


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1), text


def prompt(timeout):
    win = window("Vek", timeout)
    if win is None:
        print("found=0")
        return 1
    out = {"found": "1", "title": win.name}
    names = []
    labels = []
    for node in walk(win):
        role = node.getRole()
        if role == pyatspi.ROLE_LABEL and "question" not in out:
            if state(node, pyatspi.STATE_SHOWING):
                labels.append(node.name)
        elif role == pyatspi.ROLE_CHECK_BOX and state(node, pyatspi.STATE_SHOWING):
            out["check"] = node.name
            out["check.checked"] = state(node, pyatspi.STATE_CHECKED)
            out[node.name + ".enabled"] = state(node, pyatspi.STATE_SENSITIVE)
        elif role == pyatspi.ROLE_COMBO_BOX:
            # The question labels the field; a line above it is the away line.
            out["question"] = labels[-1] if labels else ""
            if len(labels) > 1:
                out["away"] = labels[-2]
            out["answer.enabled"] = state(node, pyatspi.STATE_SENSITIVE)
            out["answer.labelled"] = ",".join(
                t.name for r in node.getRelationSet()
                if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                for t in [r.getTarget(i) for i in range(r.getNTargets())])
            items = []
            for child in walk(node):
                if child.getRole() == pyatspi.ROLE_LIST_ITEM:
                    items.append(child.name)
                elif child.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                    value, text = text_of(child)
                    out["field"] = value
                    if text.getNSelections() > 0:
                        start, end = text.getSelection(0)
                    else:
                        start = end = text.caretOffset
                    out["selection"] = "%d %d" % (start, end)
                    if state(child, pyatspi.STATE_FOCUSED):
                        out["focus"] = "answer"
            out["items"] = "|".join(items)
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            names.append(node.name)
            out[node.name + ".enabled"] = state(node, pyatspi.STATE_SENSITIVE)
            if state(node, pyatspi.STATE_FOCUSED):
                out["focus"] = node.name
    out["buttons"] = "|".join(names)
    out.setdefault("focus", "none")
    for key, value in out.items():
        print("%s=%s" % (key, value))
    return 0


def notice(timeout):
    win = window("VEK", timeout)
    if win is None:
        print("found=0")
        return 1
    texts = [n.name for n in walk(win) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    print("found=1")
    print("text=" + " ".join(texts).replace("\n", " "))
    return 0


MENU_ROLES = (pyatspi.ROLE_POPUP_MENU, pyatspi.ROLE_MENU)
ITEM_ROLES = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
              pyatspi.ROLE_RADIO_MENU_ITEM)


def open_menu(timeout):
    """Qt lists no pop-up among an application's windows: the menu is found
    through its item that a Down key (real input, xdotool) gives the focus."""
    from gi.repository import GLib
    import subprocess
    found = []

    def on_focus(event):
        node = event.source
        if event.detail1 != 1 or node is None or node.getRole() not in ITEM_ROLES:
            return
        parent = node.parent
        if parent is not None and parent.getRole() in MENU_ROLES and not found:
            found.append(parent)
            pyatspi.Registry.stop()

    def press_down():
        subprocess.run(["xdotool", "key", "Down"], check=False)
        return False

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.timeout_add(200, press_down)
    GLib.timeout_add(int(timeout * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    return found[0] if found else None


def menu(timeout):
    node = open_menu(timeout)
    if node is None:
        print("found=0")
        return 1
    names = []
    out = {"found": "1"}
    for i in range(node.childCount):
        item = node.getChildAtIndex(i)
        if item is None:
            continue
        role = item.getRole()
        if not state(item, pyatspi.STATE_VISIBLE):
            continue  # an action the menu does not offer now
        if role == pyatspi.ROLE_SEPARATOR:
            names.append("-")
        elif role in ITEM_ROLES:
            names.append(item.name)
            out[item.name + ".enabled"] = state(item, pyatspi.STATE_ENABLED)
            out[item.name + ".checked"] = state(item, pyatspi.STATE_CHECKED)
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    out["rect"] = "%d %d %d %d" % (x, y, x + w, y + h)
    out["items"] = "|".join(names)
    for key, value in out.items():
        print("%s=%s" % (key, value))
    return 0


TABLE_ROLES = (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TABLE)


def summary(title, timeout):
    win = window(title, timeout)
    if win is None:
        print("found=0")
        return 1
    out = {"found": "1", "title": win.name}
    spans, labels, buttons = [], [], []
    todo = [win]
    while todo:
        node = todo.pop(0)
        role = node.getRole()
        focused = state(node, pyatspi.STATE_FOCUSED)
        if role in TABLE_ROLES:
            # Read as a table: its cells are not walked one by one.
            out["table"] = node.name
            table = node.queryTable()
            out["header"] = "|".join(table.getColumnHeader(c).name
                                     for c in range(table.nColumns))
            out["rows"] = str(table.nRows)
            for r in range(table.nRows):
                cells = [table.getAccessibleAt(r, c) for c in range(table.nColumns)]
                out["row.%d" % (r + 1)] = "|".join(cell.name for cell in cells)
                if any(state(cell, pyatspi.STATE_FOCUSED) for cell in cells):
                    focused = 1
            if focused:
                out["focus"] = "table"
            continue
        if role == pyatspi.ROLE_RADIO_BUTTON:
            spans.append(node.name)
            if state(node, pyatspi.STATE_CHECKED):
                out["checked"] = node.name
        elif role == pyatspi.ROLE_LABEL:
            if node.name and state(node, pyatspi.STATE_SHOWING):
                labels.append(node.name.replace("\n", " "))
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            buttons.append(node.name)
            out[node.name + ".enabled"] = state(node, pyatspi.STATE_SENSITIVE)
        if focused and node is not win:
            out["focus"] = node.name
        todo.extend(c for c in (node.getChildAtIndex(i) for i in range(node.childCount))
                    if c is not None)
    out["spans"] = "|".join(spans)
    out["labels"] = "|".join(labels)
    out["buttons"] = "|".join(buttons)
    out.setdefault("focus", "none")
    for key, value in out.items():
        print("%s=%s" % (key, value))
    return 0


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "summary":
        limit = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
        sys.exit(summary(sys.argv[2], limit))
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    sys.exit({"prompt": prompt, "notice": notice, "menu": menu}[what](limit))
