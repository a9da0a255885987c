#!/usr/bin/env python3
"""The standalone program driven as a new user drives it: mouse and keys
synthesised at the X server (xdotool), with a human's timing, and the screen
read back from the server. It runs on the display in $DISPLAY (the test
command starts one of the screen size asked), with a window manager (openbox)
or without one, and checks:

- the first start: the whole window inside the screen;
- every Save dialog (project, motif, structure), ten times each: the name typed
  as soon as the dialog shows, then Return, saves a file of that name in the
  dialog's folder;
- a name that exists: a question shows in front of the dialog (the picture
  changes and nothing is written yet); Escape answers it without writing,
  Return replaces the file;
- a dialog closed: the window under it is painted again, with no mouse move;
- the Open dialog: a path typed and Return open that project;
- a paste of 100,000 characters put on the X clipboard by another program
  (xclip), with Ctrl+V into each kind of name field (the Save dialog's name,
  the library motif's name, the song seed, the song's and a section's name in
  the Structure tab): the field holds what it takes of it, and the window
  answers the next keys (Ctrl+A, Ctrl+C: the field's text comes back on the
  clipboard). The time from Ctrl+V to that answer is printed.

Every failure is listed; the exit code is 1 when there was one. Pictures of
the first start and of a question go to the review folder.

Usage: standalone_user_test.py <program> <review folder> <openbox|none>
"""
import ctypes
import ctypes.util
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                   ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
x11.XFree.argtypes = [ctypes.c_void_p]

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF

# Where the editor lies in JUCE's standalone window: its own title bar (26 px)
# and resizable border (4 px), with no frame of the window manager's.
BORDER, TITLE_BAR = 4, 26
# Menu items below File, counted with the Down key from the menu's top.
FILE_ITEMS = {"Open project": 2, "Save project": 3, "Save motif": 5, "Save in the library": 6, "Save structure": 9}
# The editor's zoom steps and smallest logical width: the zoom of a window is
# the largest step at which that width fits in it.
ZOOM_STEPS = (0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0)
MINIMUM_WIDTH = 1400
# Places in the editor at zoom 1, all at its left, where a wider window leaves
# them (the seed field moves with the header's width: this is a place inside
# it from the smallest width to the default one).
STRUCTURE_TAB, SONG_NAME, FIRST_SECTION_NAME, SEED = (497, 109), (517, 149), (373, 217), (455, 65)
# The most characters a name field takes, and the dialog's name field (a path).
FIELD_CHARACTERS, PATH_CHARACTERS, SEED_CHARACTERS = 1000, 4096, 6


class Screen:
    def __init__(self):
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("no X display")
        self.root = x11.XDefaultRootWindow(self.display)
        self.width = x11.XDisplayWidth(self.display, 0)
        self.height = x11.XDisplayHeight(self.display, 0)

    def has_window_manager(self):
        """Whether a window manager runs: it names its check window on the root."""
        atom = x11.XInternAtom(self.display, b"_NET_SUPPORTING_WM_CHECK", 0)
        kind, size = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x11.XGetWindowProperty(self.display, self.root, atom, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(size),
                               ctypes.byref(count), ctypes.byref(left), ctypes.byref(data))
        if data:
            x11.XFree(data)
        return count.value > 0

    def grab(self, area):
        """The RGB pixels of an area (x, y, width, height) of the screen, row by row."""
        x, y, w, h = clip(area, (0, 0, self.width, self.height))
        x11.XSync(self.display, 0)
        image = x11.XGetImage(self.display, self.root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
        if not image:
            return (w, h, b"")
        img = image.contents
        stride = img.bytes_per_line
        raw = ctypes.string_at(img.data, stride * h)
        x11.XDestroyImage(image)
        rows = bytearray()
        for row in range(h):
            line = raw[row * stride: row * stride + 4 * w]
            # 32 bits per pixel, blue first.
            pixels = bytearray(3 * w)
            pixels[0::3] = line[2::4]
            pixels[1::3] = line[1::4]
            pixels[2::3] = line[0::4]
            rows += pixels
        return (w, h, bytes(rows))


def clip(area, bounds):
    x, y, w, h = area
    bx, by, bw, bh = bounds
    left, top = max(x, bx), max(y, by)
    right, bottom = min(x + w, bx + bw), min(y + h, by + bh)
    return (left, top, max(0, right - left), max(0, bottom - top))


def differing(a, b, step=3):
    """The share of pixels that differ between two grabs of one area, read on
    a grid of every step-th pixel of every step-th row."""
    w, h = a[0], a[1]
    if (w, h) != (b[0], b[1]) or not a[2] or not b[2]:
        return 1.0
    pa, pb = a[2], b[2]
    samples = diff = 0
    for row in range(0, h, step):
        start = row * 3 * w
        line_a, line_b = pa[start:start + 3 * w], pb[start:start + 3 * w]
        if line_a == line_b:
            samples += (w + step - 1) // step
            continue
        for i in range(0, 3 * w, 3 * step):
            samples += 1
            diff += line_a[i:i + 3] != line_b[i:i + 3]
    return diff / max(1, samples)


def write_png(path, grab):
    w, h, rgb = grab
    raw = b"".join(b"\0" + rgb[row * 3 * w:(row + 1) * 3 * w] for row in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=20)


def wait_until(condition, seconds, step=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


class Program:
    """The standalone program in a fresh home of its own."""

    def __init__(self, path, root):
        self.home = os.path.join(root, "home")
        self.documents = os.path.join(self.home, "Documents")
        self.runtime = os.path.join(root, "runtime")
        os.makedirs(self.documents)
        os.makedirs(self.runtime, mode=0o700)
        environment = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                           XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.output = open(os.path.join(root, "out.txt"), "w")
        self.process = subprocess.Popen([path], env=environment, stdout=self.output, stderr=subprocess.STDOUT)
        self.window = None

    def wait_for_window(self):
        log = os.path.join(self.runtime, "Tembrio", "playback.log")

        def opened():
            if not os.path.exists(log) or "window opened" not in open(log).read():
                return False
            found = xdotool("search", "--onlyvisible", "--name", "^Tembrio$").stdout.split()
            self.window = found[0] if found else None
            return self.window is not None

        return wait_until(opened, 30, 0.2)

    def geometry(self):
        values = {}
        for line in xdotool("getwindowgeometry", "--shell", self.window).stdout.splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value) if value.lstrip("-").isdigit() else value
        return (values["X"], values["Y"], values["WIDTH"], values["HEIGHT"])

    def quit(self):
        self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.output.close()


class UserTest:
    def __init__(self, program, review, wm):
        self.screen = Screen()
        self.program = program
        self.review = review
        self.wm = wm
        self.tag = f"{self.screen.width}x{self.screen.height}_{wm}"
        self.failures = []
        self.random = random.Random(46)

    def fail(self, text):
        print("FAILED: " + text, flush=True)
        self.failures.append(text)

    # --- the window -----------------------------------------------------------------

    def window_area(self):
        return self.app.geometry()

    def dialog_area(self):
        """The middle of the window, where the dialogs show."""
        x, y, w, h = self.window_area()
        return (x + w // 4, y + h // 4, w // 2, h // 2)

    def editor_point(self, point):
        """A point of the editor at zoom 1 on the screen."""
        x, y, w, _ = self.window_area()
        width = w - 2 * BORDER
        zoom = max(step for step in ZOOM_STEPS if round(MINIMUM_WIDTH * step) <= width)
        return (x + BORDER + round(point[0] * zoom), y + TITLE_BAR + BORDER + round(point[1] * zoom))

    def click_at(self, point):
        x, y = self.editor_point(point)
        xdotool("mousemove", str(x), str(y))
        time.sleep(0.1)
        xdotool("click", "1")
        time.sleep(0.4)

    def park_mouse(self):
        """The mouse over File, the way to every dialog: clicks there open the File menu."""
        x, y, _, _ = self.window_area()
        xdotool("mousemove", str(x + BORDER + 10), str(y + TITLE_BAR + BORDER + 8))
        time.sleep(0.05)

    def choose(self, item):
        """File › item, with the mouse on File and the keys in the menu."""
        self.park_mouse()
        xdotool("click", "1")
        time.sleep(0.35)
        xdotool("key", "--delay", "40", *(["Down"] * FILE_ITEMS[item]), "Return")

    def open_dialog(self, item, share=0.2):
        """File › item; true once something new shows in the middle of the
        window, over at least that share of it."""
        self.park_mouse()
        time.sleep(0.1)
        before = self.screen.grab(self.dialog_area())
        self.choose(item)
        return wait_until(lambda: differing(before, self.screen.grab(self.dialog_area())) > share, 3.0, 0.05)

    def type_name(self, name):
        # A user reads the dialog's title first: a short, varied pause.
        time.sleep(self.random.uniform(0.0, 0.25))
        xdotool("type", "--delay", "35", name)
        xdotool("key", "Return")

    # --- the checks -----------------------------------------------------------------------

    def first_start(self):
        x, y, w, h = self.window_area()
        inside = x >= 0 and y >= 0 and x + w <= self.screen.width and y + h <= self.screen.height
        write_png(os.path.join(self.review, f"standalone_first_start_{self.tag}.png"),
                  self.screen.grab((0, 0, self.screen.width, self.screen.height)))
        if not inside:
            self.fail(f"first start: the window {w}x{h} at {x},{y} is not inside the "
                      f"{self.screen.width}x{self.screen.height} screen")
        return inside

    def typed_names(self, rounds=10):
        for item, ending in (("Save project", ".rhyvo.json"), ("Save motif", ".motif.json"),
                             ("Save structure", ".structure.json")):
            missed = []
            stem = item.split()[1]
            for i in range(rounds):
                name = f"{stem}{i}"
                target = os.path.join(self.app.documents, name + ending)
                if not self.open_dialog(item):
                    missed.append(f"{name}: no dialog")
                    continue
                self.type_name(name)
                if not wait_until(lambda: os.path.exists(target), 3.0):
                    missed.append(f"{name}: not saved (folder: {sorted(os.listdir(self.app.documents))})")
                    # A dialog still open would take the next round's keys.
                    xdotool("key", "Escape", "Escape")
                    time.sleep(0.3)
                time.sleep(0.2)
            if missed:
                self.fail(f"{item}: {len(missed)} of {rounds} typed names missed: " + "; ".join(missed))

    def existing_name(self):
        target = os.path.join(self.app.documents, "existing.rhyvo.json")
        with open(target, "w") as f:
            f.write("{}")
        stamp = os.stat(target).st_mtime_ns
        for answer, replaced in (("Escape", False), ("Return", True)):
            if not self.open_dialog("Save project"):
                self.fail(f"existing name ({answer}): no dialog")
                return
            time.sleep(self.random.uniform(0.0, 0.25))
            xdotool("type", "--delay", "35", "existing")
            typed = self.screen.grab(self.dialog_area())
            xdotool("key", "Return")
            shown = wait_until(lambda: differing(typed, self.screen.grab(self.dialog_area())) > 0.01, 2.0)
            if answer == "Escape":
                write_png(os.path.join(self.review, f"standalone_question_{self.tag}.png"),
                          self.screen.grab(self.window_area()))
            if not shown or os.stat(target).st_mtime_ns != stamp:
                self.fail(f"existing name ({answer}): no question in front of the dialog "
                          f"(shown: {shown}, written: {os.stat(target).st_mtime_ns != stamp})")
                xdotool("key", "Escape", "Escape", "Escape")
                time.sleep(0.5)
                return
            xdotool("key", answer)
            written = wait_until(lambda: os.stat(target).st_mtime_ns != stamp, 2.0)
            if written != replaced:
                self.fail(f"existing name: {answer} {'did not replace' if replaced else 'replaced'} the file")
            if not replaced:
                # Back in the dialog, which the next Escape closes.
                time.sleep(0.3)
                xdotool("key", "Escape")
            time.sleep(0.5)

    def closed_dialog_repainted(self, rounds=3):
        for i in range(rounds):
            self.park_mouse()
            time.sleep(0.5)
            before = self.screen.grab(self.dialog_area())
            if not self.open_dialog("Save structure"):
                self.fail("closed dialog: no dialog")
                return
            time.sleep(0.4)
            xdotool("key", "Escape")
            # No mouse move: what the window shows now must be what it showed before.
            time.sleep(1.0)
            after = self.screen.grab(self.dialog_area())
            share = differing(before, after)
            if share > 0.01:
                write_png(os.path.join(self.review, f"standalone_closed_dialog_{self.tag}.png"),
                          self.screen.grab(self.window_area()))
                self.fail(f"closed dialog {i + 1}: {share:.0%} of the window under it not painted again")
                return

    def open_typed_path(self, root):
        saved = os.path.join(self.app.documents, "project0.rhyvo.json")
        if not os.path.exists(saved):
            self.fail("open: no project saved to open")
            return
        with open(saved) as f:
            project = json.load(f)
        project["song"]["title"] = "Opened by Return"
        elsewhere = os.path.join(root, "elsewhere")
        os.makedirs(elsewhere, exist_ok=True)
        path = os.path.join(elsewhere, "opened.rhyvo.json")
        with open(path, "w") as f:
            json.dump(project, f)
        if not self.open_dialog("Open project"):
            self.fail("open: no dialog")
            return
        self.type_name(path)
        time.sleep(1.0)
        # What the program holds now, saved again (the dialogs now open in the
        # project's folder): the title of the project opened.
        check = os.path.join(elsewhere, "after_open.rhyvo.json")
        if not self.open_dialog("Save project"):
            self.fail("open: no Save dialog after it")
            return
        self.type_name("after_open")
        if not wait_until(lambda: os.path.exists(check), 3.0):
            self.fail("open: the project saved after it did not arrive")
            return
        with open(check) as f:
            title = json.load(f).get("song", {}).get("title")
        if title != "Opened by Return":
            self.fail(f"open: Return after the typed path did not open it (the song is {title!r})")

    def long_paste(self):
        text = "".join("0123456789abcdefghijklmnopqrstuvwxyz"[i % 36] for i in range(100000))

        def dialog(item, share):
            return lambda: self.open_dialog(item, share) and time.sleep(0.5) is None

        def field(*points):
            def focus():
                for point in points:
                    self.click_at(point)
                return True
            return focus

        # What is pasted, where, what the field then holds, and how it closes.
        cases = (("the Save dialog's name", dialog("Save project", 0.2), PATH_CHARACTERS, "Escape"),
                 ("the library motif's name", dialog("Save in the library", 0.05), FIELD_CHARACTERS, "Escape"),
                 ("the song seed", field(SEED), SEED_CHARACTERS, "Return"),
                 ("the song name", field(STRUCTURE_TAB, SONG_NAME), FIELD_CHARACTERS, "Tab"),
                 ("a section's name", field(FIRST_SECTION_NAME), FIELD_CHARACTERS, "Tab"))
        for where, focus, takes, close in cases:
            # Another program owns the clipboard, as after a copy in an editor.
            subprocess.run(["xclip", "-selection", "clipboard", "-in"], input=text, text=True, timeout=20)
            if not focus():
                self.fail(f"paste into {where}: no dialog")
                continue
            xdotool("key", "ctrl+a")
            time.sleep(0.2)
            started = time.monotonic()
            xdotool("key", "ctrl+v")
            # The next keys copy what the field holds: it comes back on the
            # clipboard once the window has taken them.
            xdotool("key", "ctrl+a", "ctrl+c")
            held = [None]

            def answered():
                out = subprocess.run(["xclip", "-selection", "clipboard", "-out"], capture_output=True, text=True,
                                     timeout=20).stdout
                held[0] = out
                return out != text and out != ""

            came = wait_until(answered, 20, 0.02)
            answer = time.monotonic() - started
            print(f"paste of {len(text)} characters into {where}: the window answered after {answer:.2f} s", flush=True)
            if not came:
                self.fail(f"paste into {where}: the window did not answer within 20 s")
            elif held[0] != text[:takes]:
                self.fail(f"paste into {where}: the field holds {len(held[0])} characters "
                          f"({held[0][:20]!r}…), not the first {takes} of the paste")
            xdotool("key", close)
            time.sleep(0.5)

    def cases(self, root):
        """What a user does in the program once it has opened."""
        if self.first_start():
            self.typed_names()
            self.existing_name()
            self.closed_dialog_repainted()
            self.open_typed_path(root)
            self.long_paste()
        else:
            self.fail("the dialogs were not tried: the File menu is off the screen")

    def run(self):
        """Starts the window manager, if any, and the program in a home of
        its own, runs the cases, and quits; 1 when anything failed."""
        root = tempfile.mkdtemp(prefix="tembrio-user-")
        wm = None
        try:
            if self.wm == "openbox":
                wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if not wait_until(self.screen.has_window_manager, 10, 0.1):
                    self.fail("openbox did not start")
                    return 1
            started = time.monotonic()
            self.app = Program(self.program, root)
            if not self.app.wait_for_window():
                self.fail("the window did not open")
                return 1
            time.sleep(1.5)
            self.cases(root)
            self.app.quit()
            print(f"{self.tag}: {time.monotonic() - started:.0f} s, {len(self.failures)} failures")
        finally:
            if wm is not None:
                wm.terminate()
                wm.wait()
            shutil.rmtree(root, ignore_errors=True)
        return 1 if self.failures else 0

def main():
    program, review, wm = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(review, exist_ok=True)
    return UserTest(program, review, wm).run()


if __name__ == "__main__":
    sys.exit(main())
