#!/usr/bin/python3
"""Plays GNOME's idle monitor for the end-to-end tests on the session bus:
owns org.gnome.Mutter.IdleMonitor with the object
/org/gnome/Mutter/IdleMonitor/Core, answering GetIdletime, AddIdleWatch,
AddUserActiveWatch and RemoveWatch, and sending WatchFired as a real one
does: a user-active watch fires once, at the next input, and is gone. The
test drives it through its own interface org.vek.test.FakeIdle:

    SetIdle(u)            the last input was that many milliseconds ago
    Input                 input now: the user-active watches fire

Each call it gets is written to OUT as a line (GetIdletime,
AddUserActiveWatch 1, WatchFired 1, ...).

    idlemon.py OUT
"""

import time

import dbus
import dbus.service

from stand_in import note, serve

NAME = "org.gnome.Mutter.IdleMonitor"
PATH = "/org/gnome/Mutter/IdleMonitor/Core"
TEST = "org.vek.test.FakeIdle"



def now_ms():
    return int(time.monotonic() * 1000)


class Monitor(dbus.service.Object):
    def __init__(self, bus, out):
        super().__init__(bus, PATH)
        self.out = out
        self.last_input = now_ms()
        self.next_id = 1
        self.active = set()

    @dbus.service.method(NAME, in_signature="", out_signature="t")
    def GetIdletime(self):
        note(self.out, "GetIdletime")
        return dbus.UInt64(now_ms() - self.last_input)

    @dbus.service.method(NAME, in_signature="t", out_signature="u")
    def AddIdleWatch(self, interval):
        ident = self.next_id
        self.next_id += 1
        note(self.out, "AddIdleWatch %d %d" % (interval, ident))
        return dbus.UInt32(ident)

    @dbus.service.method(NAME, in_signature="", out_signature="u")
    def AddUserActiveWatch(self):
        ident = self.next_id
        self.next_id += 1
        self.active.add(ident)
        note(self.out, "AddUserActiveWatch %d" % ident)
        return dbus.UInt32(ident)

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def RemoveWatch(self, ident):
        self.active.discard(ident)
        note(self.out, "RemoveWatch %d" % ident)

    @dbus.service.signal(NAME, signature="u")
    def WatchFired(self, ident):
        pass

    @dbus.service.method(TEST, in_signature="u", out_signature="")
    def SetIdle(self, ms):
        self.last_input = now_ms() - ms
        note(self.out, "SetIdle %d" % ms)

    @dbus.service.method(TEST, in_signature="", out_signature="")
    def Input(self):
        self.last_input = now_ms()
        fired, self.active = sorted(self.active), set()
        for ident in fired:
            note(self.out, "WatchFired %d" % ident)
            self.WatchFired(dbus.UInt32(ident))


serve('DBUS_SESSION_BUS_ADDRESS', NAME, Monitor)
