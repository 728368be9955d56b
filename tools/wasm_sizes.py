#!/usr/bin/env python3
"""What the web game's wasm spends its download on, in brotli bytes.

Relink the page with function names (`--profiling-funcs`, no other change) and point this at
the wasm:

    cd build/wasm && NODE_PATH=/usr/share/nodejs \\
      bash -c "$(sed 's|-o orbit-garage.js|-o /tmp/prof/orbit-garage.js --profiling-funcs|' \\
                 CMakeFiles/orbit-web.dir/link.txt)"
    python3 tools/wasm_sizes.py /tmp/prof/orbit-garage.wasm [--top N] [--group NAME=REGEX ...]

It prints the code and data sections raw and after brotli, then for each group of functions
(matched on their demangled names, first group first) what the group costs: the brotli size of
all code less the brotli size of the code without it. Brotli shares matches across functions, so
a group's cost is less than its functions compressed alone; it is what removing them would save.
The largest functions follow.
"""
import argparse
import re
import shutil
import subprocess
import sys

DEFAULT_GROUPS = [
    ("level scene builders", r"^BuildLevelScene\(|^Build[A-Z]\w*\("),
    ("stream library, locales", r"basic_[io]?stream|basic_streambuf|basic_filebuf|basic_stringbuf|"
                                r"basic_ios|ios_base|locale|ctype|num_get|num_put|money|time_get|"
                                r"time_put|codecvt|numpunct|istreambuf|ostreambuf"),
    ("JSON", r"nlohmann"),
    ("std::function", r"__function::|std::__2::function<"),
    ("event hub", r"^Orrinth::(Core|Manager)::|Orrinth::Core::|Orrinth::Manager::"),
    ("printf, scanf, strtod", r"printf|scanf|fmt_fp|__floatscan|strto[dfl]|__intscan|pop_arg"),
    ("std::string", r"basic_string<char"),
    ("renderer", r"^render::|render::"),
    ("engine", r"^engine::|engine::"),
]


def leb(b, i):
    r = s = 0
    while True:
        x = b[i]
        i += 1
        r |= (x & 0x7F) << s
        s += 7
        if x < 0x80:
            return r, i


def read_wasm(path):
    """Function bodies with their names, and the data segments."""
    b = open(path, "rb").read()
    if b[:4] != b"\0asm":
        sys.exit(f"{path}: not a wasm file")
    i, imports, names, bodies, data = 8, 0, {}, [], []
    while i < len(b):
        sid = b[i]
        n, i = leb(b, i + 1)
        j, end = i, i + n
        if sid == 2:  # imports: functions among them shift the indices of the bodies
            count, j = leb(b, j)
            for _ in range(count):
                for _ in range(2):
                    length, j = leb(b, j)
                    j += length
                kind = b[j]
                j += 1
                if kind == 0:
                    _, j = leb(b, j)
                    imports += 1
                elif kind in (1, 2):
                    if kind == 1:
                        j += 1
                    flags, j = leb(b, j)
                    _, j = leb(b, j)
                    if flags & 1:
                        _, j = leb(b, j)
                elif kind == 3:
                    j += 2
        elif sid == 10:
            count, j = leb(b, j)
            for _ in range(count):
                length, j = leb(b, j)
                bodies.append(b[j:j + length])
                j += length
        elif sid == 11:
            count, j = leb(b, j)
            for _ in range(count):
                flags, j = leb(b, j)
                if flags == 2:
                    _, j = leb(b, j)
                if flags in (0, 2):  # i32.const offset, end
                    _, j = leb(b, j + 1)
                    j += 1
                length, j = leb(b, j)
                data.append(b[j:j + length])
                j += length
        elif sid == 0:
            length, j = leb(b, j)
            if b[j:j + length] == b"name":
                j += length
                while j < end:
                    sub = b[j]
                    size, j = leb(b, j + 1)
                    if sub == 1:
                        count, k = leb(b, j)
                        for _ in range(count):
                            idx, k = leb(b, k)
                            length, k = leb(b, k)
                            names[idx] = b[k:k + length].decode("utf8", "replace")
                            k += length
                    j += size
        i = end
    funcs = [(names.get(k + imports, f"function {k}"), body) for k, body in enumerate(bodies)]
    return funcs, data


def brotli(data):
    return len(subprocess.run(["brotli", "-c", "-q", "11"], input=data, capture_output=True,
                              check=True).stdout)


def demangle(names):
    # The name section escapes some characters ("\28" for "("); undo that before demangling.
    unescaped = [re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), n) for n in names]
    if not shutil.which("c++filt"):
        return unescaped
    out = subprocess.run(["c++filt"], input="\n".join(unescaped) + "\n", capture_output=True,
                         text=True).stdout.split("\n")
    return out[:len(names)]


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("wasm")
    ap.add_argument("--top", type=int, default=25, help="largest functions to list")
    ap.add_argument("--group", action="append", default=[], metavar="NAME=REGEX",
                    help="a group of its own, matched before the default ones")
    args = ap.parse_args()
    if not shutil.which("brotli"):
        sys.exit("wasm_sizes: needs the brotli command (Debian package brotli)")
    groups = []
    for g in args.group:
        name, _, pattern = g.partition("=")
        if not pattern:
            sys.exit(f"wasm_sizes: --group {g}: expected NAME=REGEX")
        groups.append((name, pattern))
    groups += DEFAULT_GROUPS

    funcs, data = read_wasm(args.wasm)
    names = demangle([n for n, _ in funcs])
    code = b"".join(b for _, b in funcs)
    all_data = b"".join(data)
    total = brotli(code)
    print(f"code: {len(funcs)} functions, {len(code)} bytes, {total} after brotli")
    print(f"data: {len(data)} segments, {len(all_data)} bytes, {brotli(all_data)} after brotli")
    print()
    print(f"{'group':28} {'functions':>9} {'raw':>9} {'brotli':>8}")
    taken = set()
    for name, pattern in groups:
        rx = re.compile(pattern)
        idx = {i for i, n in enumerate(names) if i not in taken and rx.search(n)}
        taken |= idx
        rest = b"".join(b for i, (_, b) in enumerate(funcs) if i not in idx)
        raw = sum(len(funcs[i][1]) for i in idx)
        print(f"{name:28} {len(idx):9} {raw:9} {total - brotli(rest):8}")
    print()
    print(f"largest {args.top} functions (raw bytes):")
    for size, name in sorted(((len(b), names[i]) for i, (_, b) in enumerate(funcs)),
                             reverse=True)[:args.top]:
        print(f"{size:8}  {name[:150]}")


if __name__ == "__main__":
    main()
