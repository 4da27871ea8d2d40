#!/usr/bin/env python3
"""Plays the demo program in a window, as a person would.

    PlayInWindowTest.py PROGRAM played      under Xvfb: W held in the window walks the player
                                            forward, the mouse turns it; closing the window quits
    PlayInWindowTest.py PROGRAM no-display  -window without a display, or with -nullrhi, says so
                                            once and the game runs headless

PROGRAM plays the project's default map with its game mode's player. Where the player starts and
faces comes from a headless run of one frame. The played mode exits 77 (skipped) when xvfb-run or
xdotool is missing; Scripts/Setup.sh installs both.
"""

import ctypes
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
PLAYER_LINE = re.compile(r"^Player \S+ at X=(-?[\d.]+) Y=(-?[\d.]+) Z=(-?[\d.]+) Yaw=(-?[\d.]+)$", re.MULTILINE)
# Seconds; generous, for the sanitizer build on a busy machine.
WINDOW_TIMEOUT = 60.0
EXIT_TIMEOUT = 60.0
HOLD_SECONDS = 1.0
# 0.07 per pixel and 2.5 degrees per unit of yaw input: 35 degrees.
MOUSE_PIXELS = 200


def fail(message, output=""):
    print("FAILED: " + message)
    if output:
        print(output)
    sys.exit(1)


def player_location(stdout, stderr):
    found = PLAYER_LINE.search(stdout)
    if not found:
        fail("the program printed no player location at quit", stdout + stderr)
    return tuple(float(v) for v in found.groups())


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True, timeout=30)


def find_window(process):
    """The program's visible window, by its process id; None once the process has ended or time is up."""
    deadline = time.monotonic() + WINDOW_TIMEOUT
    while time.monotonic() < deadline and process.poll() is None:
        found = xdotool("search", "--onlyvisible", "--pid", str(process.pid)).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.2)
    return None


def close_window(window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display to close the window")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def start_of_play(program):
    """Where the player stands and faces after the first frame, headless."""
    result = subprocess.run([program, "-nullrhi", "-ExecCmds=quit"], capture_output=True, text=True, timeout=EXIT_TIMEOUT)
    if result.returncode != 0:
        fail("the headless run ended with status %d" % result.returncode, result.stdout + result.stderr)
    return player_location(result.stdout, result.stderr)


def run_played(program, workdir):
    """Holds W in the window for a moment, turns with the mouse, closes it, and checks the walk, the turn and the clean exit."""
    x0, y0, _, yaw0 = start_of_play(program)
    stdout_path = os.path.join(workdir, "stdout.txt")
    stderr_path = os.path.join(workdir, "stderr.txt")
    with open(stdout_path, "w") as out, open(stderr_path, "w") as err:
        process = subprocess.Popen([program, "-window", "-ResX=320", "-ResY=240"], stdout=out, stderr=err)
    try:
        window = find_window(process)
        if window is None:
            fail("no window appeared", open(stderr_path).read())
        # Let the player land on the floor, then give the window the keyboard (no window manager here).
        time.sleep(1.0)
        xdotool("windowfocus", "--sync", str(window))
        xdotool("keydown", "w")
        time.sleep(HOLD_SECONDS)
        xdotool("keyup", "w")
        time.sleep(0.3)
        # Then turn right with the mouse, captured since the window opened.
        xdotool("mousemove_relative", "--", str(MOUSE_PIXELS), "0")
        time.sleep(0.5)
        close_window(window)
        code = process.wait(timeout=EXIT_TIMEOUT)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    stdout = open(stdout_path).read()
    stderr = open(stderr_path).read()
    if code != 0:
        fail("the program ended with status %d" % code, stdout + stderr)
    if "Window open" not in stderr or "Exit requested: window closed" not in stderr:
        fail("the window did not open, or closing it did not end the program", stderr)
    x, y, _, yaw = player_location(stdout, stderr)
    # Walking at 600 cm/s for about a second, along the way the player faced; past 2 m is the key's doing.
    facing = math.radians(yaw0)
    forward = (x - x0) * math.cos(facing) + (y - y0) * math.sin(facing)
    sideways = -(x - x0) * math.sin(facing) + (y - y0) * math.cos(facing)
    if not forward > 200.0 or abs(sideways) > 50.0:
        fail("holding W did not walk the player forward: %.1f cm forward, %.1f cm sideways" % (forward, sideways), stdout + stderr)
    turned = (yaw - yaw0 + 180.0) % 360.0 - 180.0
    if not 20.0 < turned < 50.0:
        fail("moving the mouse %d pixels right should turn the player about 35 degrees right, it turned %.1f" % (MOUSE_PIXELS, turned), stdout + stderr)
    print("The player walked %.0f cm forward and turned %.1f degrees; closing the window quit the program" % (forward, turned))


def run_headless(program, switches, environment, message):
    """Runs one frame with -window and switches; the program must say message once and play on headless."""
    result = subprocess.run([program, "-window", "-ExecCmds=quit", *switches], capture_output=True, text=True,
                            env=environment, timeout=EXIT_TIMEOUT)
    if result.returncode != 0:
        fail("with %s the program ended with status %d" % (message, result.returncode), result.stdout + result.stderr)
    said = [line for line in result.stderr.splitlines() if message in line]
    if len(said) != 1:
        fail("-window should say '%s' once, said it %d times" % (message, len(said)), result.stderr)
    player_location(result.stdout, result.stderr)
    print(said[0])


def run_no_display(program):
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # Only X11 is tried, so a console with a GPU (SDL's kmsdrm) cannot stand in for a display.
    environment["SDL_VIDEODRIVER"] = "x11"
    run_headless(program, [], environment, "-window: no display")
    run_headless(program, ["-nullrhi"], os.environ, "-window: rendering is off")


def main():
    program, mode = sys.argv[1], sys.argv[2]
    if mode == "played" and not os.environ.get("KESTRANE_UNDER_XVFB"):
        missing = [tool for tool in ("xvfb-run", "xdotool") if not shutil.which(tool)]
        if missing:
            print("SKIPPED: %s not installed (Debian packages xvfb and xdotool; Scripts/Setup.sh installs them)" % " and ".join(missing))
            return SKIPPED
        # A display of our own: -a picks a free server number, so runs side by side do not meet.
        command = ["xvfb-run", "-a", "-s", "-screen 0 800x600x24", sys.executable, os.path.abspath(__file__), program, mode]
        return subprocess.run(command, env=dict(os.environ, KESTRANE_UNDER_XVFB="1")).returncode
    if mode == "played":
        with tempfile.TemporaryDirectory(prefix="KestranePlayInWindow_") as folder:
            run_played(program, folder)
    else:
        run_no_display(program)
    return 0


if __name__ == "__main__":
    sys.exit(main())
