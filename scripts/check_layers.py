#!/usr/bin/env python3
"""Checks the #include "..." lines of src/ against the layer order.

    scripts/check_layers.py [SRC]     check SRC (default: the repository's src/)
    scripts/check_layers.py --self-test [SRC]
                                      plant wrong includes in a copy of SRC and
                                      check that exactly those are reported

Every folder under src/ is one library. A file may include files of its own
folder and of any folder on a strictly lower layer (LAYERS, highest first).
Folders on one layer are siblings and may not include each other: no sibling
include existed when this check was written, so none is allowed. Inside
platform/ the backends (x11/; webengine/, the web view module) and the test
stand-ins (fake/) sit one step above the interfaces and conversions at its
root: the root includes none of them, and they do not include each other. Every folder with sources must be in
the table: a new folder is placed on a layer on purpose.

Inside one folder a header and its source (foo.h, foo.cpp) form one unit;
includes between units must not form a cycle.

Prints one line per offence and exits with 1; exits with 0 when there is none.
"""

import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Highest first.
LAYERS = [
    ["app"],
    # The window's parts: the frame assembles them; the commands that work
    # across parts sit above the parts; the parts see only the common folder
    # below them, never one another.
    ["mainwindow/frame"],
    ["mainwindow/commands"],
    ["mainwindow/categories", "mainwindow/list", "mainwindow/viewer", "mainwindow/browser"],
    ["mainwindow/common"],
    # Printing is below the window, whose print commands run it.
    ["printing"],
    ["dialogs"],
    ["paste", "capture"],
    ["clips", "mail"],
    ["store", "richtext", "picture"],
    ["platform/x11", "platform/fake", "platform/webengine"],
    ["platform"],
]
LEVEL = {folder: len(LAYERS) - i for i, layer in enumerate(LAYERS) for folder in layer}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp")


def Sources(root):
    """Relative paths (with '/') of every .h and .cpp under root, sorted."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return found


def Includes(root, path):
    """(line number, included text) for every quoted include of one file."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def Resolve(root, path, included):
    """The src-relative path an include names, or None for a header from
    outside src/ (a library's, a generated one)."""
    if "/" not in included:
        beside = os.path.join(os.path.dirname(path), included).replace(os.sep, "/")
        return beside if os.path.isfile(os.path.join(root, beside)) else None
    first = included.split("/", 1)[0]
    known = any(folder.split("/", 1)[0] == first for folder in LEVEL)
    if known or os.path.exists(os.path.join(root, included)):
        return included
    return None


def Folder(path):
    return os.path.dirname(path)


def NotInTable(folder):
    return (f"folder {folder or '.'}/ is not in the layer table: add it to LAYERS in "
            f"scripts/check_layers.py on the layer it belongs to")


def LayerOffences(root, label, edges):
    offences = []
    unknown_sources = sorted({Folder(path) for path in Sources(root)} - set(LEVEL))
    for folder in unknown_sources:
        offences.append(f"{label}/{folder}: {NotInTable(folder)}")
    for path, number, included, target in edges:
        source_folder, target_folder = Folder(path), Folder(target)
        if source_folder == target_folder or source_folder not in LEVEL:
            continue
        where = f'{label}/{path}:{number}: #include "{included}"'
        if target_folder not in LEVEL:
            offences.append(f"{where}: {NotInTable(target_folder)}")
            continue
        source_level, target_level = LEVEL[source_folder], LEVEL[target_folder]
        if target_level < source_level:
            continue
        why = "a higher layer" if target_level > source_level else "a sibling on the same layer"
        offences.append(f"{where}: {source_folder} may not include {target_folder} ({why})")
    return offences


def Unit(path):
    return os.path.splitext(path)[0]


def CycleOffences(label, edges):
    """One line per cycle among the units of one folder. Every include that
    lies on a cycle shows up in at least one printed cycle."""
    graph = collections.defaultdict(dict)  # unit -> {unit: "file:line"}
    for path, number, _, target in edges:
        source, sink = Unit(path), Unit(target)
        if source != sink and Folder(path) == Folder(target):
            graph[source].setdefault(sink, f"{os.path.basename(path)}:{number}")

    def ShortestPath(start, goal):
        previous = {start: None}
        queue = collections.deque([start])
        while queue:
            unit = queue.popleft()
            if unit == goal:
                path = []
                while unit is not None:
                    path.append(unit)
                    unit = previous[unit]
                return path[::-1]
            for sink in sorted(graph[unit]):
                if sink not in previous:
                    previous[sink] = unit
                    queue.append(sink)
        return None

    cycles = set()
    for source in sorted(graph):
        for sink in sorted(graph[source]):
            back = ShortestPath(sink, source)
            if back:
                cycle = [source] + back[:-1]
                turn = cycle.index(min(cycle))
                cycles.add(tuple(cycle[turn:] + cycle[:turn]))
    offences = []
    for cycle in sorted(cycles):
        hops = list(zip(cycle, cycle[1:] + cycle[:1]))
        names = " -> ".join(os.path.basename(unit) for unit in cycle + (cycle[0],))
        places = ", ".join(graph[a][b] for a, b in hops)
        offences.append(f"{label}/{Folder(cycle[0])}: include cycle {names} ({places})")
    return offences


def Check(root):
    root = os.path.abspath(root)
    label = os.path.basename(root)
    edges = []  # (file, line, included text, resolved file)
    for path in Sources(root):
        for number, included in Includes(root, path):
            target = Resolve(root, path, included)
            if target is not None:
                edges.append((path, number, included, target))
    return LayerOffences(root, label, edges) + CycleOffences(label, edges)


def Run(root):
    """Runs the checker as the build runs it: its output lines and exit code."""
    result = subprocess.run([sys.executable, os.path.abspath(__file__), root],
                            capture_output=True, text=True)
    return set(result.stdout.splitlines()), result.returncode


def Append(root, path, lines):
    """Appends lines to a file (created if missing); the line number of the first."""
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    existing = ""
    if os.path.exists(full):
        with open(full, encoding="utf-8") as source:
            existing = source.read()
    if existing and not existing.endswith("\n"):
        existing += "\n"
    with open(full, "w", encoding="utf-8") as out:
        out.write(existing + "".join(line + "\n" for line in lines))
    return existing.count("\n") + 1


def SelfTest(src):
    failures = []
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(temp, "src")
        shutil.copytree(src, root)
        before, _ = Run(root)
        expected = set()

        def Plant(path, included, offence):
            line = Append(root, path, [f'#include "{included}"'])
            if offence is not None:
                expected.add(f'src/{path}:{line}: #include "{included}": {offence}')

        # Wrong directions, which must be reported...
        Plant("store/settings.cpp", "mainwindow/frame/tfrm_main.h",
              "store may not include mainwindow/frame (a higher layer)")
        Plant("mainwindow/list/clip_list.cpp", "mainwindow/viewer/clip_viewer.h",
              "mainwindow/list may not include mainwindow/viewer (a sibling on the same layer)")
        Plant("mainwindow/commands/tray.cpp", "mainwindow/frame/tfrm_main.h",
              "mainwindow/commands may not include mainwindow/frame (a higher layer)")
        Plant("richtext/rtf_reader.cpp", "store/settings.h",
              "richtext may not include store (a sibling on the same layer)")
        Plant("platform/clipboard.cpp", "platform/x11/ini_registry.h",
              "platform may not include platform/x11 (a higher layer)")
        Plant("platform/fake/fake_registry.cpp", "platform/x11/ini_registry.h",
              "platform/fake may not include platform/x11 (a sibling on the same layer)")
        Plant("clips/clip_commands.cpp", "widgets/button.h", "folder widgets/ is not in the layer "
              "table: add it to LAYERS in scripts/check_layers.py on the layer it belongs to")
        # ...and allowed ones, which must not be.
        Plant("app/startup.cpp", "platform/x11/ini_registry.h", None)
        Plant("picture/image_cache.cpp", "platform/fake/fake_registry.h", None)
        Plant("platform/x11/ini_registry.cpp", "platform/registry.h", None)
        Plant("mainwindow/list/clip_list.cpp", "capture/clip_capture.h", None)
        Plant("mainwindow/frame/tfrm_main.cpp", "mainwindow/list/clip_list.h", None)
        Append(root, "widgets/button.h", ["#pragma once"])
        expected.add("src/widgets: folder widgets/ is not in the layer table: add it to LAYERS in "
                     "scripts/check_layers.py on the layer it belongs to")

        # A cycle that closes only because cycle_b.h and cycle_b.cpp are one
        # unit, next to a chain that does not close.
        Append(root, "store/cycle_a.h", ["#pragma once", '#include "store/cycle_b.h"'])
        Append(root, "store/cycle_b.h", ["#pragma once"])
        Append(root, "store/cycle_b.cpp", ['#include "store/cycle_b.h"', "", '#include "cycle_a.h"'])
        Append(root, "store/chain_c.h", ["#pragma once", '#include "store/cycle_a.h"'])
        expected.add("src/store: include cycle cycle_a -> cycle_b -> cycle_a "
                     "(cycle_a.h:2, cycle_b.cpp:3)")

        after, code = Run(root)
        if code != 1:
            failures.append(f"exit code {code} with wrong includes planted, expected 1")
        for line in sorted(expected - after):
            failures.append(f"not reported: {line}")
        for line in sorted(after - before - expected):
            failures.append(f"reported, but nothing wrong was planted there: {line}")
        for line in sorted(before - after):
            failures.append(f"no longer reported: {line}")

        # Without offences the check passes.
        clean = os.path.join(temp, "clean", "src")
        Append(clean, "platform/registry.h", ["#pragma once"])
        Append(clean, "store/settings.h", ["#pragma once", '#include "platform/registry.h"'])
        Append(clean, "store/settings.cpp", ['#include "store/settings.h"', "#include <QString>"])
        lines, code = Run(clean)
        if code != 0 or lines:
            failures.append(f"a clean tree gave exit code {code} and {sorted(lines)}")

    for failure in failures:
        print(failure)
    print("self-test " + ("failed" if failures else "passed"))
    return 1 if failures else 0


def main(argv):
    default_src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    args = argv[1:]
    if args and args[0] == "--self-test":
        return SelfTest(args[1] if len(args) > 1 else default_src)
    if len(args) > 1 or (args and args[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    src = args[0] if args else default_src
    if not os.path.isdir(src):
        print(f"no such folder: {src}", file=sys.stderr)
        return 2
    offences = Check(src)
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
