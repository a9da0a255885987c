#!/usr/bin/env python3
"""The standalone program's knobs dragged as a user drags them, on a long
song: mouse synthesised at the X server (xdotool) with a human's timing, the
screen read back from the server. It guards the frozen knob of a long song:
each knob step rendered the whole song as it came, so that steps coming
faster than the song renders queued behind each other and the window painted
nothing until they were done, up to a second after the hand had stopped.

On a song of 300 sections (1,213 bars, as Add and Duplicate make them), the
Density knob and then the Complexity knob are dragged for a second, back and
forth, the value changing at every move. Meanwhile the knob and its value are
grabbed from the screen every few milliseconds: from the first move to the
release, the picture must change at least every 100 ms. Then the song must
hold the value let go (Density: the value the knob's own drag rule gives for
where the mouse let go, read back from a saved project), and one undo must
take the whole drag back (the controls saved before the drag).

It runs on the display in $DISPLAY (a screen of 1920 x 1200, where the
window opens at 100 %), with a window manager (openbox) or without one, and
reuses the support of standalone_user_test.py. Every failure is listed; the
exit code is 1 when there was one; the longest gaps are printed, and the
picture of the window after the drags goes to the review folder.

Usage: standalone_knob_test.py <program> <review folder> <openbox|none>
"""
import ctypes
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from standalone_user_test import MINIMUM_WIDTH, ZOOM_STEPS, BORDER, UserTest, wait_until, write_png, x11  # noqa: E402

SECTIONS, BARS = 300, 1213
# In the editor at 100 % (1500 x 900): each knob, and the area of the knob
# with its value that the grabs read.
KNOBS = {"density": {"knob": (58, 213, 44, 46), "shown": (24, 213, 113, 81)},
         "complexity": {"knob": (32, 133, 62, 64), "shown": (32, 133, 210, 64)}}
# The drag: one pixel a move, right, left and right again (knob style: up
# and right raise the value, 1.5 px a percent), about a second in all.
PATH = list(range(1, 46)) + list(range(44, -46, -1)) + list(range(-44, 16))
MOVE_EVERY = 1.0 / len(PATH)
LONGEST_GAP = 0.1


def long_song_sections():
    """300 sections of 4 bars, 13 of them of 5: 1,213 bars."""
    return [{"name": f"section{i + 1}", "bars": 5 if i < BARS - 4 * SECTIONS else 4, "energy": 0.5,
             "fill_at_end": "small"} for i in range(SECTIONS)]


def percents(project):
    return {key: round(float(value) * 100) for key, value in project.get("params", {}).items()}


class KnobTest(UserTest):
    def __init__(self, program, review, wm):
        super().__init__(program, review, wm)
        self.gaps = {}

    def screen_area(self, area):
        x, y = self.editor_point(area[:2])
        return (x, y, area[2], area[3])

    def zoom(self):
        _, _, w, _ = self.window_area()
        return max(step for step in ZOOM_STEPS if round(MINIMUM_WIDTH * step) <= w - 2 * BORDER)

    def save_as(self, path):
        """File › Save project to a path; the saved project, or None."""
        if os.path.exists(path):
            os.remove(path)
        if not self.open_dialog("Save project"):
            self.fail(f"save {os.path.basename(path)}: no dialog")
            return None
        self.type_name(path[:-len(".rhyvo.json")])
        if not wait_until(lambda: os.path.exists(path), 10.0):
            self.fail(f"save {os.path.basename(path)}: not written")
            return None
        time.sleep(0.3)
        with open(path) as f:
            return json.load(f)

    def settle(self, area, quiet=0.8, seconds=20.0):
        """Waits until the area has not changed for `quiet` seconds."""
        last, since = self.screen.grab(area), time.monotonic()
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.screen.grab(area)
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return True
        return False

    def pointer(self):
        """Where the pointer is on the screen, as the X server has it."""
        x11.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        x, y, wx, wy, mask = (ctypes.c_int() for _ in range(5))
        x11.XQueryPointer(self.screen.display, self.screen.root, ctypes.byref(root), ctypes.byref(child),
                          ctypes.byref(x), ctypes.byref(y), ctypes.byref(wx), ctypes.byref(wy),
                          ctypes.byref(mask))
        return x.value, y.value

    def drag(self, name):
        """Drags the knob along PATH; the times at which what it shows
        changed, the time of the first move and of the release. The first
        move is the moment the X server has the pointer moved, not the start
        of xdotool, which a loaded machine may start tens of milliseconds
        later."""
        knob, shown = KNOBS[name]["knob"], self.screen_area(KNOBS[name]["shown"])
        x, y = self.editor_point((knob[0] + knob[2] // 2, knob[1] + knob[3] // 2))
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], timeout=20)
        time.sleep(0.5)
        self.settle(shown, quiet=0.3)
        subprocess.run(["xdotool", "mousedown", "1"], timeout=20)
        time.sleep(0.15)
        command = ["xdotool"]
        for dx in PATH:
            command += ["mousemove", str(x + dx), str(y), "sleep", f"{MOVE_EVERY:.4f}"]
        command += ["mouseup", "1"]
        before = self.screen.grab(shown)
        tool = subprocess.Popen(command)
        first_move = None
        changes = []
        while tool.poll() is None:
            if first_move is None and self.pointer() != (x, y):
                first_move = time.monotonic()
            now = self.screen.grab(shown)
            if now != before:
                changes.append(time.monotonic())
                before = now
            time.sleep(0.003)
        released = time.monotonic()
        return changes, first_move if first_move is not None else released, released

    def check_repaints(self, name, changes, first_move, released):
        moments = [first_move] + [t for t in changes if first_move < t < released] + [released]
        gaps = [b - a for a, b in zip(moments, moments[1:])]
        longest = max(gaps)
        self.gaps[name] = longest
        print(f"{name}: {len(moments) - 2} repaints in {released - first_move:.2f} s of drag, "
              f"the longest gap {longest * 1000:.0f} ms", flush=True)
        if longest > LONGEST_GAP:
            at = moments[gaps.index(longest)] - first_move
            self.fail(f"{name}: the knob stood still for {longest * 1000:.0f} ms of the drag "
                      f"(from {at:.2f} s after the first move)")

    def raise_priority(self):
        """The program, the X server and these grabs before the other work of
        the machine (other tests run meanwhile): what is measured is the
        program keeping up with its own work. Left as they are where the
        priority cannot be raised."""
        display = os.environ.get("DISPLAY", "").split(".")[0]
        servers = subprocess.run(["pgrep", "-f", f"^Xvfb {display} "], capture_output=True, text=True).stdout.split()
        for pid in [0, self.app.process.pid] + [int(p) for p in servers]:
            try:
                os.setpriority(os.PRIO_PROCESS, pid, -10)
            except OSError:
                pass

    def knobs_on_a_long_song(self, root):
        if self.zoom() != 1.0:
            self.fail(f"the window opened at {self.zoom():.0%}, not 100 %: the knobs are not where expected")
            return
        start = self.save_as(os.path.join(self.app.documents, "start.rhyvo.json"))
        if start is None:
            return
        start["song"]["sections"] = long_song_sections()
        start["params"] = dict(start.get("params", {}), density=0.5)
        long_path = os.path.join(self.app.documents, "long.rhyvo.json")
        with open(long_path, "w") as f:
            json.dump(start, f)
        if not self.open_dialog("Open project"):
            self.fail("open: no dialog")
            return
        self.type_name(long_path)
        x, y, w, h = self.window_area()
        self.settle((x, y, w, h), quiet=1.0)
        before = self.save_as(os.path.join(self.app.documents, "before.rhyvo.json"))
        if before is None:
            return
        if len(before["song"]["sections"]) != SECTIONS:
            self.fail(f"the long song did not open ({len(before['song']['sections'])} sections)")
            return

        # Density: the value let go is the knob's drag rule at the release point.
        changes, first_move, released = self.drag("density")
        self.check_repaints("density", changes, first_move, released)
        self.settle(self.window_area(), quiet=1.0)
        expected = max(0, min(100, percents(before)["density"] + int(PATH[-1] / 1.5)))
        after = self.save_as(os.path.join(self.app.documents, "after_density.rhyvo.json"))
        if after is not None and percents(after)["density"] != expected:
            self.fail(f"density: the song holds {percents(after)['density']} %, the knob was let go at {expected} %")
        self.undo_one("density", before)

        # Complexity: five controls move; one undo puts them back.
        changes, first_move, released = self.drag("complexity")
        self.check_repaints("complexity", changes, first_move, released)
        self.settle(self.window_area(), quiet=1.0)
        after = self.save_as(os.path.join(self.app.documents, "after_complexity.rhyvo.json"))
        if after is not None and percents(after) == percents(before):
            self.fail("complexity: the drag changed no control")
        write_png(os.path.join(self.review, f"standalone_knobs_{self.tag}.png"),
                  self.screen.grab(self.window_area()))
        self.undo_one("complexity", before)

    def undo_one(self, name, before):
        # A click on the controls panel's caption gives the view the keys.
        self.click_at((40, 112))
        subprocess.run(["xdotool", "key", "ctrl+z"], timeout=20)
        self.settle(self.window_area(), quiet=1.0)
        undone = self.save_as(os.path.join(self.app.documents, f"undone_{name}.rhyvo.json"))
        if undone is not None and percents(undone) != percents(before):
            self.fail(f"{name}: one undo left {percents(undone)}, not the controls before the drag "
                      f"{percents(before)}")

    def cases(self, root):
        self.raise_priority()
        self.knobs_on_a_long_song(root)

def main():
    program, review, wm = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(review, exist_ok=True)
    return KnobTest(program, review, wm).run()


if __name__ == "__main__":
    sys.exit(main())
