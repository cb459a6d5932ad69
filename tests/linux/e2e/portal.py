#!/usr/bin/python3
"""Plays the desktop portal's global shortcuts for the end-to-end tests on
the session bus: owns org.freedesktop.portal.Desktop with
org.freedesktop.portal.GlobalShortcuts at /org/freedesktop/portal/desktop,
answers CreateSession through its Request object's Response, as a real
portal does, and takes BindShortcuts as the user confirming the proposed
combination. The test presses a bound shortcut through its own interface
org.vek.test.FakePortal:

    Press(s)              Activated for the shortcut of that id, in each open session
    Refuse(u)             the user's answer to the next BindShortcuts calls
                          (0 takes them; 1 cancelled, 2 ended otherwise)

A session's Close (org.freedesktop.portal.Session on its path) ends it.
Each call it gets is written to OUT as a line (CreateSession SESSION,
BindShortcuts known|unknown ID TRIGGER, Close SESSION, Activated ID).

    portal.py OUT
"""

import dbus
import dbus.service
from gi.repository import GLib

from stand_in import note, serve

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
TEST = "org.vek.test.FakePortal"



class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path

    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        note(self.portal.out, "Close " + self.path)
        self.portal.sessions.discard(self.path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, out):
        super().__init__(bus, PATH)
        self.bus = bus
        self.out = out
        self.sessions = set()
        self.requests = []
        self.bind_response = 0

    def request_path(self, sender, options):
        token = str(options.get("handle_token", "t%d" % len(self.requests)))
        return "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        request = Request(self.bus, self.request_path(sender, options))
        self.requests.append(request)
        session = "%s/session/%s/%s" % (PATH, sender[1:].replace(".", "_"),
                                        options.get("session_handle_token", "s"))
        self.sessions.add(session)
        self.requests.append(Session(self, session))
        note(self.out, "CreateSession " + session)
        # The answer follows the call's reply, as a real portal's does.
        GLib.idle_add(lambda: request.Response(dbus.UInt32(0),
                                               {"session_handle": dbus.String(session)}) and False)
        return dbus.ObjectPath(request.__dbus_object_path__)

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent, options, sender=None):
        request = Request(self.bus, self.request_path(sender, options))
        self.requests.append(request)
        for ident, props in shortcuts:
            note(self.out, "BindShortcuts %s %s %s" % (
                "known" if str(session) in self.sessions else "unknown",
                ident, props.get("preferred_trigger", "")))
        answer = dbus.UInt32(self.bind_response)
        GLib.idle_add(lambda: request.Response(answer, {}) and False)
        return dbus.ObjectPath(request.__dbus_object_path__)

    @dbus.service.method(TEST, in_signature="u", out_signature="")
    def Refuse(self, response):
        self.bind_response = response

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, ident, timestamp, options):
        pass

    @dbus.service.method(TEST, in_signature="s", out_signature="")
    def Press(self, ident):
        for session in sorted(self.sessions):
            note(self.out, "Activated " + ident)
            self.Activated(dbus.ObjectPath(session), ident, dbus.UInt64(0),
                           dbus.Dictionary({}, signature="sv"))


serve('DBUS_SESSION_BUS_ADDRESS', NAME, Portal)
