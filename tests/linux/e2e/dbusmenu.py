#!/usr/bin/python3
"""Reads and picks vek's tray menu as a StatusNotifierItem host does: the
item's Menu property names a com.canonical.dbusmenu object on its bus name.

    dbusmenu.py layout SERVICE        items (labels joined by |, separators
                                      as -, mnemonics as _), and for each
                                      item LABEL.enabled and LABEL.checked
    dbusmenu.py click SERVICE LABEL   the host's "clicked" event on the item
                                      of that label (as `layout` prints it)

Exits 1 when the item, its menu or the label is not there.
"""
import sys

from gi.repository import Gio, GLib

MENU_INTERFACE = "com.canonical.dbusmenu"


def bus_call(bus, service, path, interface, method, args, reply):
    return bus.call_sync(service, path, interface, method, args, GLib.VariantType(reply),
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def menu_path(bus, service):
    (value,) = bus_call(bus, service, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                        "Get", GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")),
                        "(v)")
    return value


def items(bus, service, path):
    _, (_, _, children) = bus_call(bus, service, path, MENU_INTERFACE, "GetLayout",
                                   GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    for child in children:
        ident, props, _ = child
        if props.get("visible", True) is False:
            continue
        if props.get("type") == "separator":
            yield ident, "-", props
        else:
            yield ident, props.get("label", ""), props


def main():
    what, service = sys.argv[1], sys.argv[2]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    path = menu_path(bus, service)
    found = list(items(bus, service, path))
    if what == "layout":
        labels = []
        for _, label, props in found:
            labels.append(label)
            if label != "-":
                print("%s.enabled=%d" % (label, 1 if props.get("enabled", True) else 0))
                print("%s.checked=%d" % (label, 1 if props.get("toggle-state", 0) == 1 else 0))
        print("items=" + "|".join(labels))
        return 0
    for ident, label, _ in found:
        if label == sys.argv[3]:
            bus_call(bus, service, path, MENU_INTERFACE, "Event",
                     GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), 0)), "()")
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
