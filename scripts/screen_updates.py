#!/usr/bin/env python3
"""Counts a window's screen updates on an X display through the Damage extension for the seconds
given, and prints the time of each, in ms from the count's start, one to a line. The count is
armed again after each update, so that updates coming faster than they are read merge into one,
as on the screen. With --stop, the process PID is stopped (SIGSTOP) at each START ms for LENGTH
ms, a stall as the game sees one; each stop is printed as "stop START END".
Usage: screen_updates.py WINDOW SECONDS [--stop PID START:LENGTH...]"""
import ctypes
import ctypes.util
import os
import select
import signal
import sys
import time

X_DAMAGE_REPORT_NON_EMPTY = 3


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    window, seconds = int(args[0], 0), float(args[1])
    stops, pid = [], None
    if len(args) > 2:
        if args[2] != "--stop" or len(args) < 4:
            sys.exit(__doc__)
        pid = int(args[3])
        for spec in args[4:]:
            start, length = spec.split(":")
            stops.append((int(start), int(length)))

    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    damage = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]

    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("screen_updates.py: no display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("screen_updates.py: the display has no Damage extension")
    handle = damage.XDamageCreate(display, window, X_DAMAGE_REPORT_NON_EMPTY)
    x11.XFlush(display)
    connection = x11.XConnectionNumber(display)

    started = time.monotonic()
    pending = sorted(stops)
    stopped_until = None
    event = XEvent()
    out = []
    while True:
        now = time.monotonic()
        elapsed_ms = (now - started) * 1000
        if elapsed_ms >= seconds * 1000:
            break
        if stopped_until is None and pending and elapsed_ms >= pending[0][0]:
            _, length = pending.pop(0)
            os.kill(pid, signal.SIGSTOP)
            stopped_at = elapsed_ms
            stopped_until = elapsed_ms + length
        if stopped_until is not None and elapsed_ms >= stopped_until:
            os.kill(pid, signal.SIGCONT)
            out.append("stop %d %d" % (stopped_at, elapsed_ms))
            stopped_until = None
        while x11.XPending(display):
            x11.XNextEvent(display, ctypes.byref(event))
            if event.type == event_base.value:      # XDamageNotify
                out.append("%.1f" % ((time.monotonic() - started) * 1000))
                damage.XDamageSubtract(display, handle, 0, 0)
        x11.XFlush(display)
        select.select([connection], [], [], 0.001)
    if stopped_until is not None:
        os.kill(pid, signal.SIGCONT)
    print("\n".join(out))


if __name__ == "__main__":
    main()
