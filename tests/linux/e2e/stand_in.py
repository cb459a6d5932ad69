"""What the stand-in services (logind.py, idlemon.py, portal.py) share: the
lines they note for the scenario, and serving their objects on a bus until
they are ended."""
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


def note(out, line):
    with open(out, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def serve(bus_variable, name, make):
    """Runs on the bus named by the environment variable `bus_variable`,
    owning `name`, the objects `make(bus, out)` returns; out is argv[1],
    where "ready" is noted once they are there."""
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(os.environ[bus_variable])
    held = make(bus, sys.argv[1])  # noqa: F841 (held while running)
    owned = dbus.service.BusName(name, bus)  # noqa: F841
    note(sys.argv[1], "ready")
    GLib.MainLoop().run()
