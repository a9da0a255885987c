#!/usr/bin/env python3
"""Stands in for a window manager on a bare X server, to close a window the way
the user's click on its close button does: a WM_DELETE_WINDOW message.

A program reads the atoms of the window-manager protocols when it connects, and
on a bare server (no window manager) they do not exist yet, so the program
would ignore the message. This script therefore creates them first, writes the
ready file, and stays connected (a bare server forgets its atoms when its last
client leaves). Then it waits for a top-level window with the given title,
lets it run for the given delay and sends the message.
Exit code 0 once the message was sent, 1 when no such window appeared in time.

The program may make and drop windows of that title while it starts (a window
is made again when its kind of title bar is set), and any window can vanish
while this walks the tree: an error about a window that no longer exists is
therefore passed over, and the window is looked up again after the delay, and
once more if it went before the message reached it.

Usage: close_window.py <title> <ready file> <delay seconds> <timeout seconds>
"""
import ctypes
import ctypes.util
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class ClientMessageData(ctypes.Union):
    _fields_ = [("b", ctypes.c_char * 20), ("s", ctypes.c_short * 10), ("l", ctypes.c_long * 5)]


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", Window),
        ("message_type", Atom),
        ("format", ctypes.c_int),
        ("data", ClientMessageData),
    ]


class XTextProperty(ctypes.Structure):
    _fields_ = [("value", ctypes.c_char_p), ("encoding", Atom), ("format", ctypes.c_int), ("nitems", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class XErrorEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("resourceid", ctypes.c_ulong),
        ("serial", ctypes.c_ulong),
        ("error_code", ctypes.c_ubyte),
        ("request_code", ctypes.c_ubyte),
        ("minor_code", ctypes.c_ubyte),
    ]


ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(XErrorEvent))
BAD_WINDOW = 3
# Errors since the last look: Xlib's own handler would end the script on the
# first, even on a window that went while it was being read.
errors = []


@ErrorHandler
def note_error(_display, error):
    errors.append((error.contents.error_code, error.contents.request_code, error.contents.resourceid))
    return 0


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = Atom
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XGetWMName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XTextProperty)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetErrorHandler.restype = ctypes.c_void_p
x11.XSetErrorHandler.argtypes = [ErrorHandler]

CLIENT_MESSAGE = 33


def find_window(display, root, title):
    root_return, parent_return = Window(), Window()
    children = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not x11.XQueryTree(display, root, ctypes.byref(root_return), ctypes.byref(parent_return),
                          ctypes.byref(children), ctypes.byref(count)):
        return None
    try:
        for i in range(count.value):
            window = children[i]
            # The title as the window set it (JUCE writes it as UTF-8).
            name = XTextProperty()
            if x11.XGetWMName(display, window, ctypes.byref(name)) and name.value is not None:
                if name.value.decode("utf-8", "replace") == title:
                    return window
            nested = find_window(display, window, title)
            if nested is not None:
                return nested
    finally:
        if children:
            x11.XFree(children)
    return None


def gone_windows_only():
    """True when every error since the last call was about a window that no
    longer exists; any other error is reported."""
    others = [e for e in errors if e[0] != BAD_WINDOW]
    for code, request, resource in others:
        print(f"X error {code} in request {request} on resource {resource:#x}")
    errors.clear()
    return not others


def wait_for_window(display, title, deadline):
    while time.monotonic() < deadline:
        window = find_window(display, x11.XDefaultRootWindow(display), title)
        x11.XSync(display, 0)
        if not gone_windows_only():
            return None
        if window is not None:
            return window
        time.sleep(0.2)
    return None


def send_close(display, window):
    """Sends the close message: True once sent, False when the window went
    before it arrived, None on any other error."""
    event = XEvent()
    event.xclient.type = CLIENT_MESSAGE
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data.l[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    # The error of a window gone comes back only with a round trip.
    x11.XSync(display, 0)
    gone = any(e[0] == BAD_WINDOW and e[2] == window for e in errors)
    if not gone_windows_only():
        return None
    return not gone


def main():
    title, ready_file, delay, wait = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
    display = x11.XOpenDisplay(None)
    if not display:
        print("no X display")
        return 1
    x11.XSetErrorHandler(note_error)
    try:
        for name in (b"WM_PROTOCOLS", b"WM_DELETE_WINDOW", b"WM_TAKE_FOCUS", b"_NET_WM_PING", b"WM_STATE",
                     b"WM_CHANGE_STATE"):
            x11.XInternAtom(display, name, 0)
        x11.XFlush(display)
        x11.XSync(display, 0)
        with open(ready_file, "w") as ready:
            ready.write("ready\n")
        deadline = time.monotonic() + wait
        if wait_for_window(display, title, deadline) is None:
            print(f"no window titled {title!r}")
            return 1
        time.sleep(delay)
        # The window as it is now, which may not be the one first seen.
        while True:
            window = wait_for_window(display, title, deadline + delay)
            if window is None:
                print(f"no window titled {title!r} after {delay} s")
                return 1
            sent = send_close(display, window)
            if sent is None:
                return 1
            if sent:
                return 0
    finally:
        x11.XCloseDisplay(display)


if __name__ == "__main__":
    sys.exit(main())
