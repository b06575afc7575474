"""A walk of every page and the assignment dialogs as a screen reader makes
it, and an export read back by Import through the desktop's file dialog by
keys.

On every page and in every assignment dialog: nothing showing has an empty
size, every control a user acts on has a name, a combo box's chosen item
reads what its field shows, and the controls of the table below read the
role, name and value the screen shows."""
import os
import subprocess
import sys
import time

import pyatspi

ACTED_ON = {"push button", "combo box", "check box", "radio button", "slider",
            "spin button", "list", "page tab", "page tab list", "scroll bar"}

# (page or dialog, role, name, what it reads: ("text", t) the text it shows,
# ("selected", t) its selected item, ("value", v) its number, ("description",
# t), ("disabled", None)).
EXPECTED = [
    ("Buttons", "page tab list", "Pages", None),
    ("Buttons", "combo box", "Button 2", ("text", "Right click")),
    ("Buttons", "combo box", "Button 2", ("selected", "Right click")),
    ("Buttons", "spin button", "Response time", ("value", 8)),
    ("Macros", "push button", "Record", ("disabled", None)),
    ("Macros", "push button", "Record",
     ("description", "Select a macro first, or create one with New macro.")),
    ("Home", "image", "Picture of the mouse: Wired. Battery: 80 %", None),
    ("Keyboard key", "text", "Key to assign",
     ("description", "Click here or press Space, then press the key")),
    ("Keyboard key", "push button", "Cancel", None),
    ("Keyboard key", "check box", "Super", None),
]
PAGES = ["Home", "Buttons", "DPI", "Macros", "Settings"]


def wait_for(find, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        found = find()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


def find_application(name_part):
    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and name_part in (app.name or "").lower():
                return app
        return None
    return wait_for(look, 20.0)


def descendants(node, depth=0):
    if node is None or depth > 16:
        return
    yield node
    for child in node:
        yield from descendants(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def extents(node):
    try:
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None


def shown(root):
    """What a reader's flat review meets: showing nodes under showing ones."""
    if root is None or not showing(root):
        return
    yield root
    for child in root:
        yield from shown(child)


def empty_size(root):
    found = []
    for node in shown(root):
        box = extents(node)
        if box is not None and (box.width <= 0 or box.height <= 0):
            found.append("%s %r" % (node.getRoleName(), node.name))
    return found


def unnamed(root):
    return ["%s under %r" % (n.getRoleName(), n.parent.name if n.parent else "")
            for n in shown(root) if n.getRoleName() in ACTED_ON and not n.name]


def reads(node, kind):
    if kind == "text":
        text = node.queryText()
        return text.getText(0, text.characterCount)
    if kind == "selected":
        return [c.name for c in node if c.getState().contains(pyatspi.STATE_SELECTED)][0]
    if kind == "value":
        return node.queryValue().currentValue
    if kind == "description":
        return node.description
    return None


def check_table(place, root, failures):
    for where, role, name, expect in EXPECTED:
        if where != place:
            continue
        nodes = [n for n in shown(root) if n.getRoleName() == role and n.name == name]
        if not nodes:
            failures.append("%s: no showing %s %r" % (place, role, name))
            continue
        if expect is None:
            continue
        kind, wanted = expect
        if kind == "disabled":
            if nodes[0].getState().contains(pyatspi.STATE_SENSITIVE):
                failures.append("%s: %s %r is enabled" % (place, role, name))
            continue
        try:
            got = reads(nodes[0], kind)
        except (NotImplementedError, IndexError):
            got = "nothing"
        if got != wanted:
            failures.append("%s: %s %r reads %s %r, not %r" % (place, role, name, kind, got, wanted))


def frame_of(app):
    return wait_for(lambda: next((c for c in app if c.getRoleName() == "frame"), None))


def current_page(frame):
    for node in shown(frame):
        if node.getRoleName() == "panel" and node.name in PAGES and node.parent == frame:
            return node
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=False)


def visible_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                           capture_output=True, text=True, check=False)
    return found.stdout.split()


def click(node):
    box = extents(node)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "sleep", "0.3", "click", "1"], check=False)


def dialog_named(app, names):
    def look():
        # New windows may not have reached the reader's cache yet.
        app.clear_cache()
        for child in app:
            if child.getRoleName() in ("dialog", "file chooser") and child.name in names \
                    and showing(child):
                return child
        return None
    return wait_for(look)


def combo_mismatches(root):
    """A combo box whose chosen item reads other than what its field shows."""
    found = []
    for node in shown(root):
        if node.getRoleName() != "combo box":
            continue
        try:
            text = reads(node, "text")
            chosen = reads(node, "selected")
        except (NotImplementedError, IndexError):
            continue
        if text != chosen:
            found.append("%r shows %r but its chosen item reads %r" % (node.name, text, chosen))
    return found


def walk_pages(app, frame, failures, counts):
    for _ in PAGES:
        page = current_page(frame)
        name = page.name if page is not None else "?"
        # The page and the frame around it, as a reader reviews the window.
        empty = empty_size(frame)
        counts[name] = len(empty)
        failures.extend("%s: showing with no size: %s" % (name, e) for e in empty)
        failures.extend("%s: no name: %s" % (name, u) for u in unnamed(frame))
        failures.extend("%s: %s" % (name, m) for m in combo_mismatches(frame))
        check_table(name, frame, failures)
        key("ctrl+Tab")
        wait_for(lambda: current_page(frame) is not None and current_page(frame).name != name)


def go_to(frame, name):
    for _ in PAGES:
        if current_page(frame) is not None and current_page(frame).name == name:
            return True
        before = current_page(frame).name
        key("ctrl+Tab")
        wait_for(lambda: current_page(frame).name != before)
    return False


# The assignment dialogs by the category Button 4's list opens them with:
# (dialog name, what is typed in the open list, the lists it shows).
DIALOGS = [("Keyboard key", "Keyboard", []), ("Multimedia", "Multimedia", ["Multimedia"]),
           ("System shortcut", "System", ["System shortcut"]), ("Emoji", "Emoji", [])]


def walk_dialogs(app, frame, failures, counts):
    for title, typed, lists in DIALOGS:
        box = next(n for n in shown(frame)
                   if n.getRoleName() == "combo box" and n.name == "Button 4")
        # The open list is a popup a reader meets by its focus, not in the
        # tree: its rows are chosen by keys, as a reader's user does.
        before = visible_windows()
        click(box)
        if not wait_for(lambda: len(visible_windows()) > len(before)):
            failures.append("the list of Button 4 did not open for %s" % title)
            return
        subprocess.run(["xdotool", "type", "--delay", "50", typed], check=False)
        key("Return")
        dialog = dialog_named(app, {title})
        if dialog is None:
            failures.append("no %s dialog" % title)
            return
        empty = empty_size(dialog)
        counts[title + " dialog"] = len(empty)
        failures.extend("%s: showing with no size: %s" % (title, e) for e in empty)
        failures.extend("%s: no name: %s" % (title, u) for u in unnamed(dialog))
        failures.extend("%s: %s" % (title, m) for m in combo_mismatches(dialog))
        shown_lists = [n.name for n in shown(dialog) if n.getRoleName() == "combo box"]
        if shown_lists != lists:
            failures.append("%s shows the lists %r, not %r" % (title, shown_lists, lists))
        check_table(title, dialog, failures)
        key("Escape")
        if not wait_for(lambda: dialog_named(app, {title}) is None, 5.0):
            failures.append("Esc left the %s dialog open" % title)
            return


def offers_file_type(dialog, wanted):
    for node in descendants(dialog):
        if node.name == wanted:
            return True
        if node.getRoleName() == "combo box":
            try:
                if reads(node, "text") == wanted:
                    return True
            except NotImplementedError:
                pass
    return False


def round_trip(app, frame, failures):
    exported = os.path.join(os.environ["HOME"], "Documents", "prof1.xml")
    button = next(n for n in shown(frame) if n.getRoleName() == "push button" and n.name == "Export")
    click(button)
    dialog = dialog_named(app, {"Export"})
    if dialog is None:
        failures.append("Export opened no file dialog")
        return
    if not offers_file_type(dialog, "Profile (*.xml)"):
        failures.append("Export does not offer 'Profile (*.xml)'")
    # The name as typed, without a suffix; the dialog opens in Documents.
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", "prof1"], check=False)
    key("Return")
    if not wait_for(lambda: os.path.exists(exported)):
        failures.append("Export wrote no %s: %r" % (exported, os.listdir(os.path.dirname(exported))))
        return
    click(next(n for n in shown(frame) if n.getRoleName() == "push button" and n.name == "Import"))
    dialog = dialog_named(app, {"Import"})
    if dialog is None:
        failures.append("Import opened no file dialog")
        return
    if not offers_file_type(dialog, "Profile (*.xml)"):
        failures.append("Import does not offer 'Profile (*.xml)'")
    listed = wait_for(lambda: [n.name for n in descendants(dialog) if n.name == "prof1.xml"])
    if not listed:
        failures.append("Import does not list prof1.xml")
    subprocess.run(["xdotool", "type", "--delay", "20", "prof1.xml"], check=False)
    key("Return")
    if not wait_for(lambda: dialog_named(app, {"Import"}) is None or not showing(dialog), 5.0):
        failures.append("Import's dialog stayed open")
    # A file that is not a profile would be answered with a message box.
    time.sleep(0.5)
    boxes = [c.name for c in app if c.getRoleName() in ("dialog", "alert") and showing(c)]
    if boxes:
        failures.append("Import answered with %r" % boxes)


def main():
    app = find_application("tq2280")
    if app is None:
        print("the program never showed up on the bus")
        return 1
    frame = frame_of(app)
    if wait_for(lambda: current_page(frame)) is None:
        print("no page shows")
        return 1
    failures = []
    counts = {}
    walk_pages(app, frame, failures, counts)
    if go_to(frame, "Buttons"):
        walk_dialogs(app, frame, failures, counts)
        round_trip(app, frame, failures)
    else:
        failures.append("never reached the Buttons page")
    print("showing with no size: %r" % counts)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


sys.exit(main())
