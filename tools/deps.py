#!/usr/bin/env python3
"""The structure check of game/: its folders depend one way and no files include each other in a loop.

Reads every #include "game/..." of the sources under game/ and fails (exit 1) on
  - an upward include: a file of one folder including a file of a folder that stands higher in
    ORDER below (each folder may include its own files and those of the folders before it);
  - a file cycle: files that reach each other through their includes, a source and its header
    counted as one (so Foo.cpp -> Bar.h and Bar.cpp -> Foo.h is a cycle of Foo and Bar);
  - a folder of game/ that has no place in ORDER.
Each problem is printed with the file and line that makes it, and the fix. The last line counts
upward arrows (pairs of folders, and include lines), folder cycles and file cycles.

tools/deps-known.txt lists the upward includes and file cycles the game still has: they are
printed as known and do not fail, so the check already catches every new one. A known entry that
is gone is printed so it can be struck from the list; a cycle passes when all its files belong to
one known cycle (a known cycle that splits stays known).

Usage: tools/deps.py [--root DIR] [--known FILE] [--warn]
  --known FILE  the list of known entries (default: tools/deps-known.txt beside this script;
                --known '' knows none)
  --warn        report, but exit 0
  --write-known write the current upward includes and cycles to the known list and exit
CTest runs it as Structure.GameFoldersDependOneWay.
"""
import argparse
import os
import re
import sys

# The folders of game/, lowest first: a folder includes only itself and the folders before it.
#   rules     pure rule functions of plain values
#   core      events, saves, live values, the UI base classes, the locator of the managers
#   rocket    the rocket's parts, mounts, their controllers and the rockets' data
#   services  audio, ads, analytics, popups and messages that every part of the game calls
#   flight    the flying rocket and what follows it: camera, collectables, score, heat, boost
#   garage    the desk, the cockpit, blueprints, the tutorial (it launches and watches the flight)
#   economy   money, upgrades, the rocket shop, offline earnings
#   planets   planets, their pointers and popups, landing
#   flow      game states, screens of the flight's end, the level
#   ui        shared widgets and the palette
#   content   scene builders and content loaders: they put everything together
ORDER = ["rules", "core", "rocket", "services", "flight", "garage", "economy", "planets", "flow", "ui",
         "content"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"(game/[^"]+)"')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inc")


def read_includes(root):
    """Returns {file: [(line, included file)]} for every source under root/game, paths relative to root."""
    out = {}
    game = os.path.join(root, "game")
    for dirpath, dirnames, filenames in os.walk(game):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            found = []
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        found.append((number, m.group(1)))
            out[rel] = found
    return out


def folder_of(path):
    """game/garage/Slot.h -> garage; a file directly in game/ has the folder ''."""
    parts = path.split("/")
    return parts[1] if len(parts) > 2 else ""


def unit_of(path):
    """A source and its header are one unit: game/garage/Slot.cpp and Slot.h -> game/garage/Slot."""
    return os.path.splitext(path)[0]


def strongly_connected(nodes, edges):
    """Tarjan's components of the graph (iterative), each a sorted list; only those with a loop."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                if len(comp) > 1 or node in edges.get(node, ()):
                    result.append(sorted(comp))
    return result


def read_known(path):
    """Returns (set of "file -> target" upward includes, list of sets of units) from the list."""
    upward, cycles = set(), []
    if not path or not os.path.exists(path):
        return upward, cycles
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line.startswith("upward "):
                upward.add(line[len("upward "):].strip())
            elif line.startswith("cycle "):
                cycles.append(set(line[len("cycle "):].split()))
    return upward, cycles


def write_known(path, upward_lines, file_cycles):
    with open(path, "w", encoding="utf-8") as f:
        f.write("# Upward includes and file cycles of game/ still to be taken apart (tools/deps.py).\n"
                "# Strike an entry once it is gone; never add one: fix the include instead.\n")
        for key in sorted({f"{p} -> {t}" for p, _, t, _, _ in upward_lines}):
            f.write(f"upward {key}\n")
        for comp in file_cycles:
            f.write(f"cycle {' '.join(comp)}\n")


def check(root, known_path=None, write=False):
    """Prints every problem and the counts; returns the number of new problems."""
    known_upward, known_cycles = read_known(known_path)
    includes = read_includes(root)
    rank = {name: i for i, name in enumerate(ORDER)}
    problems = 0

    unknown = sorted({folder_of(p) for p in includes} - set(ORDER) - {""})
    for name in unknown:
        print(f"game/{name}/: a folder with no place in the order; add it to ORDER in tools/deps.py "
              f"(lowest first) so its includes can be checked")
        problems += 1

    upward_lines = []
    folder_edges = {}
    unit_edges = {}
    unit_lines = {}
    for path, found in includes.items():
        src_folder = folder_of(path)
        for number, target in found:
            dst_folder = folder_of(target)
            if target not in includes:
                print(f"{path}:{number}: includes {target}, which does not exist under game/")
                problems += 1
                continue
            a, b = unit_of(path), unit_of(target)
            if a != b:
                unit_edges.setdefault(a, set()).add(b)
                unit_lines.setdefault((a, b), (path, number, target))
            if src_folder == dst_folder or src_folder not in rank or dst_folder not in rank:
                continue
            folder_edges.setdefault(src_folder, set()).add(dst_folder)
            if rank[dst_folder] > rank[src_folder]:
                upward_lines.append((path, number, target, src_folder, dst_folder))

    folder_cycles = strongly_connected(set(folder_edges), folder_edges)
    file_cycles = strongly_connected(set(unit_edges), unit_edges)
    if write:
        write_known(known_path, upward_lines, file_cycles)
        print(f"wrote {known_path}")

    seen_upward = set()
    for path, number, target, src, dst in upward_lines:
        key = f"{path} -> {target}"
        seen_upward.add(key)
        if key in known_upward:
            print(f"{path}:{number}: known upward include of {target} ({src}/ below {dst}/)")
            continue
        print(f"{path}:{number}: upward include of {target}: {src}/ stands below {dst}/ "
              f"(order: {' < '.join(ORDER)}); move the shared piece down, or reach it through an "
              f"event, a callback or an interface in a lower folder")
        problems += 1
    for key in sorted(known_upward - seen_upward):
        print(f"gone: upward {key}; strike it from the known list")

    for comp in folder_cycles:
        print(f"folder cycle: {', '.join(c + '/' for c in comp)} include each other")

    for comp in file_cycles:
        members = set(comp)
        is_known = any(members <= k for k in known_cycles)
        ties = [unit_lines[(a, b)] for a in comp for b in sorted(unit_edges.get(a, ())) if b in members]
        print(f"{'known ' if is_known else ''}file cycle: "
              f"{', '.join(os.path.basename(c) for c in comp)} include each other:")
        for path, number, target in ties:
            print(f"  {path}:{number}: includes {target}")
        if not is_known:
            print("  break it with a small interface, a callback or an event in the lower file")
            problems += 1

    pairs = {(u[3], u[4]) for u in upward_lines}
    print(f"game/: {len(includes)} files; upward arrows: {len(pairs)} folder pairs, "
          f"{len(upward_lines)} include lines; folder cycles: {len(folder_cycles)}; "
          f"file cycles: {len(file_cycles)}")
    return problems


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=here, help="the repository (default: this script's)")
    parser.add_argument("--known", default=os.path.join(here, "tools", "deps-known.txt"),
                        help="upward includes and cycles still to be taken apart")
    parser.add_argument("--warn", action="store_true", help="report problems but exit 0")
    parser.add_argument("--write-known", action="store_true",
                        help="write the current upward includes and cycles to the known list")
    args = parser.parse_args()
    problems = check(args.root, args.known, args.write_known)
    if problems and not args.warn:
        print(f"deps: {problems} new problem(s) in game/'s includes; see the lines above")
        return 1
    print("deps: no new upward include and no new file cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
