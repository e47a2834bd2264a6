#!/usr/bin/python3
"""Reads what the game's window tells screen readers, as they hear it: over a real AT-SPI bus,
from a process of its own.

    atspi-check.py GAME [ARGUMENT...]

GAME is tests/atspi/AtspiGame.cpp's program. Run in a D-Bus session of its own (dbus-run-session)
on a display server: this starts the AT-SPI bus launcher, listens on the bus, starts GAME, reads
the key binding of every menu item, then has GAME end two games, each followed by a few more
drops, and checks what each end sends, and last presses the keys that the Game menu and its Begin
game item tell, as a player does.
Exits 1 on a failure, naming what the bus carried.
"""

import math
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def patience():
    """STAKOR_TEST_PATIENCE, the factor that stretches every test's limits, as
    tests/support/Patience.h reads it: 1 where it is not a number above 0."""
    try:
        factor = float(os.environ.get("STAKOR_TEST_PATIENCE", "1"))
    except ValueError:
        return 1.0
    return factor if math.isfinite(factor) and factor > 0 else 1.0


# The longest wait for anything awaited on the bus; only reached when it does not come. As long
# as the tests' limit for another program.
WAIT_SECONDS = 20 * patience()
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ASSERTIVE = 2  # ATSPI_LIVE_ASSERTIVE

# The keys a menu item tells: its shortcut, or Alt with its letter.
BINDINGS = {
    "Game": {"Alt+G"},
    "Help": {"Alt+H"},
    "Begin game": {"Alt+B"},
    "Pause": {"P"},
    "Quit": {"Ctrl+Q"},
    "About": {"Alt+A"},
}
NOTICE = "Game Over"
FOCUS_HOME = "Begin game"
SPEAKING_ROLES = {Atspi.Role.NOTIFICATION, Atspi.Role.ALERT}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def pump(done, seconds=WAIT_SECONDS):
    """Lets the bus deliver until done() holds; False when the wait runs out first."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not done():
        if time.monotonic() > deadline:
            return False
        if not context.iteration(False):
            time.sleep(0.01)
    return True


def start_bus_launcher():
    launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"])
    session = Gio.bus_get_sync(Gio.BusType.SESSION)

    def owned():
        reply = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus", "NameHasOwner",
                                  GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0] or launcher.poll() is not None

    if not pump(owned) or launcher.poll() is not None:
        sys.exit("the AT-SPI bus launcher did not start")
    return launcher


def stop(process, ask=True):
    """Ends a process started here, by its id: asked first, killed when it does not go."""
    if ask:
        process.terminate()
    try:
        return process.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()


class Seen:
    """One event as the bus carried it, read at once, while its source is still there.

    A name is read as the event is handled, by when it may have changed; named_before tells
    whether the bus had carried a change of name for the source's role before this event.
    """

    def __init__(self, event, named_roles):
        self.type = event.type
        self.detail1 = event.detail1
        self.data = event.any_data if isinstance(event.any_data, str) else None
        try:
            self.role = event.source.get_role()
            self.name = event.source.get_name()
        except GLib.Error:
            self.role, self.name = None, None
        self.named_before = self.role in named_roles

    def names(self):
        return self.type == "object:property-change:accessible-name"

    def shows(self):
        return (self.type == "object:state-changed:showing" and self.detail1 == 1
                and self.role in SPEAKING_ROLES)

    # A screen reader reads the name as the notification shows: one shown before its name is set
    # is heard without its words.
    def shows_unnamed(self):
        return self.shows() and not self.named_before

    def speaks_notice(self):
        if self.type == "object:announcement":
            return self.data == NOTICE
        return self.shows() and self.named_before and self.name == NOTICE

    def gains_focus(self):
        return self.type == "object:state-changed:focused" and self.detail1 == 1

    def is_mark(self):
        return self.names() and self.role == Atspi.Role.APPLICATION

    def __str__(self):
        role = Atspi.role_get_name(self.role) if self.role is not None else "?"
        data = f" {self.data!r}" if self.data is not None else ""
        return f"{self.type}({self.detail1}){data} from {role} {self.name!r}"


def listen(events, source):
    """Keeps the events whose source runs in the process source() names."""
    named_roles = set()

    def heard(event):
        try:
            if event.source.get_process_id() == source():
                seen = Seen(event, named_roles)
                events.append(seen)
                if seen.names():
                    named_roles.add(seen.role)
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(heard)
    for kind in ("object:state-changed:focused", "object:state-changed:showing",
                 "object:announcement", "object:property-change:accessible-name"):
        listener.register(kind)
    return listener


def children(accessible):
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield child


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    return next((app for app in children(desktop) if app.get_process_id() == pid), None)


def check_menu_keys(application):
    told = {}
    for item in descendants(application):
        if item.get_role() != Atspi.Role.MENU_ITEM:
            continue
        name = item.get_name()
        count = Atspi.Action.get_n_actions(item) if "Action" in item.get_interfaces() else 0
        if count == 0:
            fail(f"menu item {name!r} offers no action")
        bindings = [Atspi.Action.get_key_binding(item, index) for index in range(count)]
        told.setdefault(name, []).extend(bindings)
    for name, bindings in told.items():
        print(f"menu item {name!r} tells the keys {bindings}")
    if set(told) != set(BINDINGS):
        fail(f"the menus hold {sorted(told)}, not {sorted(BINDINGS)}")
    for name, allowed in BINDINGS.items():
        for binding in told.get(name, []):
            if binding not in allowed:
                fail(f"menu item {name!r} tells {binding!r}, not {sorted(allowed)}")
    return told


class Game:
    def __init__(self, command, events):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        env=environment, text=True)
        self.events = events
        if self.process.stdout.readline().strip() != "ready":
            sys.exit("the game did not start")

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def mark(self):
        """Waits until everything the game sent so far has come; returns where its mark lies."""
        start = len(self.events)
        self.send("mark")
        if not pump(lambda: any(seen.is_mark() for seen in self.events[start:])):
            sys.exit("the game's mark did not come over the bus")
        return next(i for i in range(start, len(self.events)) if self.events[i].is_mark())

    def end(self, command):
        """Has the game end a game; returns what the bus carried from then up to a mark."""
        start = self.mark() + 1
        self.send(command)
        pump(lambda: any(seen.speaks_notice() for seen in self.events[start:]))
        return self.events[start:self.mark()]

    def state(self):
        """What the game says of itself: the game ("running", "paused" or "over"), and the open
        menu's name or "-"."""
        self.send("state")
        return tuple(self.process.stdout.readline().split())

    def quit(self):
        """Ends the game's input, on which it quits; returns its exit status."""
        self.process.stdin.close()
        return stop(self.process, ask=False)


def check_game_over(what, window):
    print(f"{what}, what the bus carried:")
    for seen in window:
        print(f"    {seen}")
    for seen in window:
        if seen.shows_unnamed():
            fail(f"{what}: a {Atspi.role_get_name(seen.role)} shows before its name is set")
    spoken = [index for index, seen in enumerate(window) if seen.speaks_notice()]
    if len(spoken) != 1:
        fail(f"{what}: {NOTICE!r} reaches a screen reader {len(spoken)} times, not once")
        return
    speech = window[spoken[0]]
    if speech.type == "object:announcement" and speech.detail1 != ASSERTIVE:
        fail(f"{what}: the announcement is not assertive")
    focus = [index for index, seen in enumerate(window) if seen.gains_focus()]
    if focus and focus[-1] > spoken[0]:
        fail(f"{what}: the focus moves after {NOTICE!r} and cuts it off")
    homes = [window[index] for index in focus if index < spoken[0]]
    if not homes or homes[-1].name != FOCUS_HOME:
        fail(f"{what}: the focus does not reach {FOCUS_HOME!r} before {NOTICE!r}")


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def check_begin_from_menu(game, told):
    """After a game over, with Alt held as a player holds it, the letter that the Game menu tells
    opens it and then the letter that its Begin game item tells begins a game. (Alt pressed anew
    in the open menu closes it, as Qt's menus do.)"""
    opens, begins = told.get("Game", [""])[0], told.get("Begin game", [""])[0]
    if not opens.startswith("Alt+") or not begins.startswith("Alt+"):
        fail(f"the Game menu tells {opens!r} and Begin game {begins!r}, not Alt with a letter")
        return
    if game.state() != ("over", "-"):
        fail(f"no game is over before the keys: the game says {game.state()}")
        return
    xdotool("keydown", "alt", "key", opens[4:].lower())
    try:
        if not pump(lambda: game.state()[1] == "Game1"):
            fail(f"{opens} does not open the Game menu: the game says {game.state()}")
            return
        xdotool("key", begins[4:].lower())
        if not pump(lambda: game.state() == ("running", "-")):
            fail(f"{begins} in the open Game menu does not begin a game: "
                 f"the game says {game.state()}")
    finally:
        xdotool("keyup", "alt")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    # Both sides find the bus through the session's launcher, not through one from outside.
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    launcher = start_bus_launcher()
    events = []
    game = None
    try:
        Atspi.init()
        # Before the game starts, so that Qt knows from its start which events are listened to;
        # kept, as it listens only while it lives.
        _listener = listen(events, lambda: game.process.pid if game else None)
        game = Game(sys.argv[1:], events)
        pid = game.process.pid
        if not pump(lambda: find_application(pid) is not None):
            sys.exit("the game did not appear on the accessibility bus")
        told = check_menu_keys(find_application(pid))
        # The focus is on a control of the covered panel, which game over disables; a new game
        # begun from Begin game sends it back there.
        check_game_over("the first game over", game.end("end"))
        check_game_over("game over after Begin game", game.end("again"))
        check_begin_from_menu(game, told)
    finally:
        status = game.quit() if game else None
        stop(launcher)
    if status != 0:
        fail(f"the game exited with status {status}")
    print(f"atspi-check: {len(failures)} failures" if failures else "atspi-check: all well")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
