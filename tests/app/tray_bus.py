#!/usr/bin/python3
# A desktop's tray host and notification daemon on a private session bus:
# a StatusNotifierWatcher that records the items that register, and a
# notification server that records what it is asked to show. Each event is
# one line on standard output: "item SERVICE PATH" or "notify SUMMARY\tBODY".
import sys
import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib

WATCHER = """
<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

NOTIFICATIONS = """
<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
    <arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""

items = []
counter = [0]


def say(line):
    print(line, flush=True)


def on_watcher(conn, sender, path, iface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (item,) = params.unpack()
        # An item gives its service name or its object path.
        service, obj = (sender, item) if item.startswith("/") else (item, "/StatusNotifierItem")
        items.append(service + obj)
        say("item %s %s" % (service, obj))
        conn.emit_signal(None, path, iface, "StatusNotifierItemRegistered",
                         GLib.Variant("(s)", (service + obj,)))
    invocation.return_value(None)


def watcher_property(conn, sender, path, iface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def on_notifications(conn, sender, path, iface, method, params, invocation):
    if method == "Notify":
        args = params.unpack()
        counter[0] += 1
        say("notify %s\t%s" % (args[3], args[4].replace("\n", " ")))
        invocation.return_value(GLib.Variant("(u)", (counter[0],)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("tray-bus", "tests", "1", "1.2")))
    else:
        invocation.return_value(None)


def main():
    address = sys.argv[1]
    conn = Gio.DBusConnection.new_for_address_sync(
        address,
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER).interfaces[0]
    notes = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS).interfaces[0]
    conn.register_object("/StatusNotifierWatcher", watcher, on_watcher, watcher_property, None)
    conn.register_object("/org/freedesktop/Notifications", notes, on_notifications, None, None)
    for name in ("org.kde.StatusNotifierWatcher", "org.freedesktop.Notifications"):
        reply = conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "RequestName",
                               GLib.Variant("(su)", (name, 4)), None,
                               Gio.DBusCallFlags.NONE, -1, None)
    say("ready")
    GLib.MainLoop().run()


main()
