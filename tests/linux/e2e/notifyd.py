#!/usr/bin/python3
"""A desktop notification server for the end-to-end tests: it owns
org.freedesktop.Notifications on the session bus, says it shows body markup,
and writes each notification it gets to OUT as one line of tab-separated
fields: app name, icon, summary, body (line breaks as \\n), urgency,
desktop entry.

    notifyd.py OUT
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, out):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.out = out
        self.last = 0

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("notifyd.py", "vek-tests", "1.0", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        fields = [app, icon, summary, body.replace("\n", "\\n"),
                  str(int(hints.get("urgency", -1))), str(hints.get("desktop-entry", ""))]
        with open(self.out, "a", encoding="utf-8") as f:
            f.write("\t".join(fields) + "\n")
        self.last += 1
        return self.last

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, id):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus, sys.argv[1])
    name = dbus.service.BusName(NAME, bus)  # noqa: F841 (held while running)
    GLib.MainLoop().run()


main()
