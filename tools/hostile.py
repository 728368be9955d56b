#!/usr/bin/env python3
"""The hostile-input report behind `./x hostile`: the real game (headless, on temporary data and
content directories) against damaged saves, damaged browser storage, damaged content files, bad
command lines and hostile clocks. Prints one row per kind: cases tried, crashes, progress lost.

usage: hostile.py --build DIR [--short] [--seed N] [--no-web]
"""
import argparse
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "game", "content", "data")


def run(cmd, timeout=120, env=None):
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout, env=env)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return -999, (e.stdout or b"").decode("utf-8", "replace") + "\n(timed out)"


def crashed(code):
    # 0 done, 1 a scripted step or the bot failed, 2 refused input: anything else is a crash.
    return code not in (0, 1, 2)


class Row:
    def __init__(self, name):
        self.name, self.tried, self.crashes, self.lost, self.notes = name, 0, 0, 0, []

    def note(self, text):
        if len(self.notes) < 5:
            self.notes.append(text)


# ---- saves ---------------------------------------------------------------------------------

PROGRESS_KEYS = ("LevelIndex", "lift_off_success", "currentPlanet", "totalCurrency", "TutorialState")


def dump(sim, data, extra=()):
    code, out = run([sim, "--frames", "60", "--dump-prefs", "--data-dir", data, *extra])
    start, end = out.find("{\n"), out.rfind("\n}")
    prefs = {}
    if start >= 0 and end > start:
        try:
            prefs = json.loads(out[start:end + 2])
        except ValueError:
            pass
    return code, out, prefs


def saves(sim, rng, n, work):
    row = Row("saves (truncations, bit flips, foreign files, absurd values)")
    base = os.path.join(work, "base")
    code, out = run([sim, "--autoplay", "--flights", "4", "--dt", "0.05", "--quiet", "--data-dir", base], timeout=300)
    if code != 0:
        row.note("could not play a save to start from: " + out[-300:])
        return row
    _, _, good = dump(sim, base)
    db = os.path.join(base, "prefs.db")
    raw = open(db, "rb").read()
    foreign = [b"", b"\0" * 4096, b"SQLite format 3\0" + os.urandom(2000), b"<html>not a save</html>",
               open(os.path.join(CONTENT, "planets.json"), "rb").read()]
    absurd = ["LevelIndex=int:-5", "LevelIndex=int:2147483647", "currentPlanet=int:999999", "targetPlanet=int:-1",
              "totalCurrency=string:abc", "totalCurrency=string:-99999999999999999999", "totalDiamond=string:1e30",
              "TutorialState=int:-7", "TutorialState=int:99", "MergeLevel=int:100000", "add_part_cost=int:-18",
              "SlotType0=int:77", "SlotLevel0=int:-3", "Date=string:13/45/2026 99:99 XM", "QuitUtc=string:-1",
              "HighScore=int:-2147483648", "rocketLevel=int:9999", "offline_earning_index=int:-100",
              "lift_off_success=int:-1", "Center=int:500"]
    cases = []
    for i in range(n):
        kind = i % 4
        if kind == 0:
            cases.append(("truncated", raw[: rng.randrange(len(raw))], None))
        elif kind == 1:
            b = bytearray(raw)
            k = rng.randrange(len(b) * 8)
            b[k // 8] ^= 1 << (k % 8)
            cases.append(("bit flip", bytes(b), None))
        elif kind == 2:
            cases.append(("foreign file", foreign[(i // 4) % len(foreign)], None))
        else:
            cases.append(("absurd value", raw, absurd[(i // 4) % len(absurd)]))
    for i, (kind, blob, pref) in enumerate(cases):
        d = os.path.join(work, "save%d" % i)
        shutil.copytree(base, d)
        for f in os.listdir(d):
            if f.startswith("prefs.db-"):
                os.remove(os.path.join(d, f))
        with open(os.path.join(d, "prefs.db"), "wb") as f:
            f.write(blob)
        extra = ["--pref", pref] if pref else []
        code, out, after = dump(sim, d, extra)
        row.tried += 1
        if crashed(code) or "state Ingame" not in out:
            row.crashes += 1
            row.note("%s: exit %d %s" % (kind, code, out[-200:].strip()))
            continue
        if pref:
            continue  # the value itself is the damage: the game must only start and play
        kept = any(f.startswith("prefs.db.") and f != "prefs.db" for f in os.listdir(d) if "damaged" in f or "corrupt" in f)
        same = all(str(after.get(k)) == str(good.get(k)) for k in PROGRESS_KEYS)
        if not same and not kept and blob != b"":
            row.lost += 1
            row.note("%s: progress changed %s -> %s and nothing was kept aside" %
                     (kind, {k: good.get(k) for k in PROGRESS_KEYS}, {k: after.get(k) for k in PROGRESS_KEYS}))
        shutil.rmtree(d, ignore_errors=True)
    return row


# ---- content -------------------------------------------------------------------------------

def mutate_json(doc, rng):
    """One damage at a random place of the document: a wrong kind, a bad number, a lost key."""
    nodes = []

    def walk(v, parent, key):
        nodes.append((parent, key, v))
        if isinstance(v, dict):
            for k, e in v.items():
                walk(e, v, k)
        elif isinstance(v, list):
            for i, e in enumerate(v):
                walk(e, v, i)
    walk(doc, None, None)
    parent, key, v = rng.choice(nodes[1:] or nodes)
    choice = rng.randrange(9)
    bad = [None, "text", -1, 0, 1e300, -1e300, [], {}, 2 ** 40][choice]
    if parent is None:
        return bad
    if isinstance(parent, dict) and rng.random() < 0.25:
        del parent[key]
    elif isinstance(parent, list) and rng.random() < 0.15:
        parent.clear()
    else:
        parent[key] = bad
    return doc


def mutate_text(text, rng):
    b = bytearray(text)
    kind = rng.randrange(4)
    if kind == 0:
        return bytes(b[: rng.randrange(len(b))])
    if kind == 1:
        k = rng.randrange(len(b) * 8)
        b[k // 8] ^= 1 << (k % 8)
        return bytes(b)
    if kind == 2:
        i = rng.randrange(len(b))
        return bytes(b[:i] + b[i + 1:])
    return bytes(os.urandom(rng.randrange(1, 64)))


def content(sim, rng, n, work):
    row = Row("content (damaged files under --content)")
    files = sorted(f for f in os.listdir(CONTENT) if f.endswith(".json"))
    for i in range(n):
        name = files[i % len(files)]
        d = os.path.join(work, "content%d" % i)
        shutil.copytree(CONTENT, d)
        path = os.path.join(d, name)
        raw = open(path, "rb").read()
        if rng.random() < 0.7:
            doc = mutate_json(json.loads(raw), rng)
            data = json.dumps(doc).encode() if rng.random() < 0.9 else b""
        else:
            data = mutate_text(raw, rng)
        if rng.random() < 0.05:
            os.remove(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
        code, out = run([sim, "--autoplay", "--flights", "1", "--dt", "0.05", "--quiet", "--content", d], timeout=120)
        row.tried += 1
        if crashed(code):
            row.crashes += 1
            row.note("%s: exit %d %s" % (name, code, out[-300:].strip()))
        elif code != 0 or "ended on planet" not in out:
            row.lost += 1  # unplayable: the first flight did not finish
            row.note("%s: the first flight did not finish (exit %d) %s" % (name, code, out[-300:].strip()))
        else:
            shutil.rmtree(d, ignore_errors=True)
    return row


# ---- options, clocks, storages (their tests print a summary line) --------------------------

def from_test(name, cmd, pattern, timeout=900):
    row = Row(name)
    code, out = run(cmd, timeout=timeout)
    found = re.findall(pattern, out)
    if not found:
        row.crashes = 1
        row.note("no summary (exit %d): %s" % (code, out[-400:].strip()))
        return row
    for m in found:
        m = (m,) if isinstance(m, str) else m
        row.tried += int(m[0])
        if len(m) > 1:
            row.lost += int(m[-1])
        if len(m) > 2:
            row.crashes += int(m[1])
    failures = len(re.findall(r"\[  FAILED  \] \w+\.\w+ \(", out))
    if code != 0 and row.crashes + row.lost == 0:
        row.crashes = max(1, failures)
        row.note(out[-400:].strip())
    return row


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "debug"))
    ap.add_argument("--short", action="store_true")
    ap.add_argument("--seed", type=int, default=int(os.environ.get("ORBIT_HOSTILE_SEED", "7")))
    ap.add_argument("--no-web", action="store_true")
    a = ap.parse_args()
    sim = os.path.join(ROOT, "build", "release", "orbit-sim")
    if not os.access(sim, os.X_OK):
        sim = os.path.join(a.build, "orbit-sim")
    rng = random.Random(a.seed)
    work = tempfile.mkdtemp(prefix="orbit-hostile-")
    rows = []
    try:
        rows.append(saves(sim, rng, 40 if a.short else 320, work))
        if not a.no_web and shutil.which("emcc") and shutil.which("chromium"):
            rows.append(from_test("browser storages (web build in Chromium)",
                                  ["bash", os.path.join(ROOT, "web", "run_storage_test.sh"), "--cases",
                                   "2" if a.short else "14"],
                                  r"hostile storages: (\d+) cases, (\d+) crashes, (\d+) progress lost"))
        rows.append(content(sim, rng, 60 if a.short else 440, work))
        rows.append(from_test("options (orbit-sim, orbit-garage)",
                              [os.path.join(a.build, "test_app"), "--gtest_filter=Options.*"],
                              r"hostile options \([\w-]+\): (\d+) cases"))
        rows.append(from_test("clocks (time zones, clock changes)",
                              [os.path.join(a.build, "test_economy"), "--gtest_filter=OfflineClock.*"],
                              r"hostile clocks: (\d+) cases, (\d+) paid wrongly"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    width = max(len(r.name) for r in rows)
    print("\n%-*s  %7s  %7s  %13s" % (width, "hostile input", "cases", "crashes", "progress lost"))
    for r in rows:
        print("%-*s  %7d  %7d  %13d" % (width, r.name, r.tried, r.crashes, r.lost))
        for n in r.notes:
            print("    " + n[:400].replace("\n", " | "))
    bad = sum(r.crashes + r.lost for r in rows)
    print("hostile: %d cases, %s" % (sum(r.tried for r in rows), "all answered" if bad == 0 else "%d failed" % bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
