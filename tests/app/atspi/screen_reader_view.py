"""What a screen reader reads of the main window over AT-SPI: combo boxes
say their value through their selected item, and the active DPI level is
the selected one of the six."""
import subprocess
import sys
import time

import pyatspi


def find_application(name_part, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and name_part in (app.name or "").lower():
                return app
        time.sleep(0.2)
    return None


def descendants(node, depth=0):
    if node is None or depth > 14:
        return
    yield node
    for child in node:
        yield from descendants(child, depth + 1)


def main():
    app = find_application("tq2280")
    if app is None:
        print("the program never showed up on the bus")
        return 1
    nodes = list(descendants(app))
    failures = []
    combos = {n.name: n for n in nodes if n.getRoleName() == "combo box"}
    button2 = combos.get("Button 2")
    if button2 is None:
        failures.append("no combo box named 'Button 2'")
    else:
        chosen = [c.name for c in button2
                  if c.getState().contains(pyatspi.STATE_SELECTED)]
        if chosen != ["Right click"]:
            failures.append("Button 2 reads %r, not 'Right click'" % chosen)
    # The DPI page is built when first shown: a person switches to it, with
    # Ctrl+Tab from the key page, before a reader can find its levels.
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Tab"], check=False)
    deadline = time.monotonic() + 10.0
    while True:
        # A level's value field carries its name too: the level is the outer one.
        levels = [n for n in descendants(app) if (n.name or "").startswith("DPI level ")
                  and (n.parent is None or n.parent.name != n.name)]
        if len(levels) >= 6 or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    active = [n.name for n in levels if n.getState().contains(pyatspi.STATE_SELECTED)]
    if len(levels) != 6 or active != ["DPI level 2"]:
        failures.append("DPI levels %r, selected %r" % ([n.name for n in levels], active))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
