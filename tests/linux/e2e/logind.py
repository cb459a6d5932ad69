#!/usr/bin/python3
"""Plays logind for the end-to-end tests on the bus at DBUS_SYSTEM_BUS_ADDRESS
(a private bus of the scenario): owns org.freedesktop.login1, answers the
manager's GetSession with one session, and sends what a real one sends when
the session is locked and unlocked or the machine sleeps and wakes. The
test drives it through its own interface org.vek.test.FakeLogind:

    Lock, Unlock          the session's Lock and Unlock signals
    Hint(b)               LockedHint changed (PropertiesChanged)
    Sleep(b)              the manager's PrepareForSleep(b)

Each call it gets is written to OUT as a line (GetSession SESSION_ID, ...).

    logind.py OUT
"""

import dbus
import dbus.service

from stand_in import note, serve

NAME = "org.freedesktop.login1"
MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
TEST = "org.vek.test.FakeLogind"
SESSION_PATH = "/org/freedesktop/login1/session/_31"



class Session(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, SESSION_PATH)

    @dbus.service.signal(SESSION, signature="")
    def Lock(self):
        pass

    @dbus.service.signal(SESSION, signature="")
    def Unlock(self):
        pass

    @dbus.service.signal("org.freedesktop.DBus.Properties", signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


class Manager(dbus.service.Object):
    def __init__(self, bus, out, session):
        super().__init__(bus, "/org/freedesktop/login1")
        self.out = out
        self.session = session

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, ident):
        note(self.out, "GetSession " + ident)
        return dbus.ObjectPath(SESSION_PATH)

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, sleeping):
        pass

    @dbus.service.method(TEST, in_signature="", out_signature="")
    def Lock(self):
        note(self.out, "Lock")
        self.session.Lock()

    @dbus.service.method(TEST, in_signature="", out_signature="")
    def Unlock(self):
        note(self.out, "Unlock")
        self.session.Unlock()

    @dbus.service.method(TEST, in_signature="b", out_signature="")
    def Hint(self, locked):
        note(self.out, "Hint %d" % locked)
        self.session.PropertiesChanged(SESSION, {"LockedHint": dbus.Boolean(locked)},
                                       dbus.Array([], signature="s"))

    @dbus.service.method(TEST, in_signature="b", out_signature="")
    def Sleep(self, sleeping):
        note(self.out, "Sleep %d" % sleeping)
        self.PrepareForSleep(dbus.Boolean(sleeping))


serve('DBUS_SYSTEM_BUS_ADDRESS', NAME, lambda bus, out: Manager(bus, out, Session(bus)))
