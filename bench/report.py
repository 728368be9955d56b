#!/usr/bin/env python3
"""One report of every performance figure of the game, as `./x bench` prints it.

Runs the micro-benchmarks (build/release/bench_*) and the headless autoplay bot (speed in game
seconds per wall second, memory); then the game beside its floors (bench/floors/), in turn and
ROUNDS times so both see the same load: the desktop window under Xvfb (the garage, the full desk
on the last planet, a boosted flight, the rocket shop opening; start-up and memory) against a
clear-and-swap window and a 900-quad window, and, when the web build exists, the page in
headless Chromium against a minimal WebGL page (first frames, garage frame times, download).
Each figure is printed as game, floor and ratio (median of the rounds, with min and max).
Writes the tables to build/bench/report.md and the raw benchmark results to build/bench/*.json.

usage: bench/report.py [--filter REGEX] [--flights N] [--rounds N] [--no-desktop] [--no-web]
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REL = os.path.join(ROOT, "build", "release")
OUT = os.path.join(ROOT, "build", "bench")

# Benchmark name -> (what it measures, target or None). Unknown names are reported as they are.
BENCHMARKS = {
    "BM_RaiseTenListeners": ("event raised to 10 listeners", "≤ 1 µs"),
    "BM_SubscribeUnsubscribe": ("subscribe + unsubscribe a listener", None),
    "BM_FrameThousandComponents": ("frame of 1,000 components with Update", "≤ 100 µs"),
    "BM_PersistedValueWriteAndFlush": ("saved value written and flushed (SQLite)", "≤ 1 ms"),
    "BM_SqliteSetIntSave": ("SQLite SetInt + Save", None),
    "BM_FlightFrame": ("headless frame of the level in flight", "≤ 25 µs"),
    "BM_LevelSceneReload": ("level scene reload", "≤ 5 ms"),
    "BM_FlightFrameWithGaugesAndCameraRig": ("flight frame with gauges and camera rig", "≤ 200 µs"),
    "BM_FlightFrameWithEveryEffect": ("flight frame with every effect on (sky, clouds, planet, flames, streaks)", "≤ 200 µs"),
}


def fmt_time(value, unit):
    ns = value * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]
    if ns < 1e3:
        return f"{ns:.0f} ns"
    if ns < 1e6:
        return f"{ns / 1e3:.1f} µs"
    return f"{ns / 1e6:.2f} ms"


def run(cmd, timeout=900, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kw)


def micro_benchmarks(rows, flt):
    for exe in sorted(glob.glob(os.path.join(REL, "bench_*"))):
        if not os.access(exe, os.X_OK):
            continue
        name = os.path.basename(exe)
        out = os.path.join(OUT, name + ".json")
        cmd = [exe, "--benchmark_min_time=0.2", "--benchmark_format=json", f"--benchmark_out={out}",
               "--benchmark_out_format=json"]
        if flt:
            cmd.append(f"--benchmark_filter={flt}")
        p = run(cmd)
        if p.returncode != 0 or not os.path.exists(out):
            rows.append((name, "failed: " + (p.stderr.strip().splitlines() or ["?"])[-1], ""))
            continue
        try:
            results = json.load(open(out)).get("benchmarks", [])
        except ValueError:
            results = []  # the filter matched none of this program's benchmarks
        for b in results:
            base = b["name"].split("/")[0]
            what, target = BENCHMARKS.get(base, (b["name"], None))
            rows.append((what, fmt_time(b["real_time"], b["time_unit"]) + " wall, " +
                         fmt_time(b["cpu_time"], b["time_unit"]) + " CPU", target or ""))


def autoplay(rows, flights):
    sim = os.path.join(REL, "orbit-sim")
    with tempfile.TemporaryDirectory() as d:
        p = run([sim, "--autoplay", "--flights", str(flights), "--seed", "1", "--dt", "0.05",
                 "--quiet", "--data-dir", d])
    text = p.stdout + p.stderr
    m = re.search(r"([\d.]+) s game time in ([\d.]+) s wall time: (\d+)x real time; peak RSS (\d+) MB",
                  text)
    if p.returncode != 0 or not m:
        rows.append(("autoplay", "failed (exit %d)" % p.returncode, "≥ 1,500×"))
        return
    rows.append((f"autoplay speed ({flights} flights, 20 frames per game second)",
                 f"{m.group(3)}× real time ({m.group(1)} game s in {m.group(2)} s)", "≥ 1,500×"))
    rows.append(("autoplay peak memory (RSS)", f"{m.group(4)} MB", ""))


# ---- Floors: the game beside programs that do the least a frame can, run in turn ----------

FLOORS = os.path.join(ROOT, "bench", "floors")
ROUNDS = 5


def stats(values):
    """Median, min and max of a list of numbers (None when empty)."""
    v = sorted(x for x in values if x is not None)
    if not v:
        return None
    mid = v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2
    return mid, v[0], v[-1]


def cell(st, unit):
    if not st:
        return "—"
    med, lo, hi = st
    digits = 0 if med >= 100 else 1 if med >= 10 else 2
    return f"{med:.{digits}f} {unit} ({lo:.{digits}f}–{hi:.{digits}f})"


def ratio(a, b):
    return a[0] / b[0] if a and b and b[0] > 0 else None


def shot_sets():
    """The save entries of tools/shots.py (the same garage, last planet and desk the pictures show)."""
    sys.path.insert(0, os.path.join(ROOT, "tools"))
    import shots  # noqa: E402
    return shots


def parse_window(text):
    first = re.search(r"first frame presented ([\d.]+) ms", text)
    frame = re.search(r"frame time mean ([\d.]+) ms, p99 ([\d.]+) ms over (\d+) frames", text)
    mem = re.search(r"peak memory ([\d.]+) MB", text)
    return {"first": float(first.group(1)) if first else None,
            "mean": float(frame.group(1)) if frame else None,
            "p99": float(frame.group(2)) if frame else None,
            "mem": float(mem.group(1)) if mem else None}


def desktop_runs():
    """Each desktop program of a round: name -> (command before --data-dir, prefs, script lines)."""
    sh = shot_sets()
    game = os.path.join(REL, "orbit-garage")
    boost = ["1 " + sh.LIFT_OFF, "2 down 0.5 0.5"]
    shop = ["1 tap-object UI/Screens/Ingame/RocketShop/Buttons/RocketsButton"]
    return {
        "clear": ([os.path.join(REL, "floor_clear"), "--frames", "300"], None, None),
        "quads": ([os.path.join(REL, "floor_quads"), "--frames", "300"], None, None),
        # A new player's garage (the tutorial's first step), as the game opens the first time.
        "garage": ([game, "--no-vsync", "--frames", "300"], [], []),
        "desk": ([game, "--no-vsync", "--frames", "300"], sh.LAST, []),
        # A boosted flight: flames, smoke, trails, the gauges and the planet arrow.
        "flight": ([game, "--no-vsync", "--seconds", "7", "--measure-from", "2.5"], sh.AFTER, boost),
        # A strong rocket's climb with every flight effect on (bench/flight_effects.txt).
        "effects": ([game, "--no-vsync", "--seconds", "16"],
                    ["TutorialState=int:10", "FuelTank=int:2", "MergeLevel=int:2"] +
                    [m + "=int:2" for m in ("Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1")],
                    [line.rstrip("\n") for line in open(os.path.join(ROOT, "bench", "flight_effects.txt"))]),
        # The rocket shop, the largest popup, from the tap through its opening animation.
        "popup": ([game, "--no-vsync", "--seconds", "1.7", "--measure-from", "1.0"], sh.AFTER, shop),
    }


def run_window(cmd, prefs, script):
    xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"]
    with tempfile.TemporaryDirectory() as d:
        full = list(cmd)
        if prefs is not None:
            full += ["--data-dir", os.path.join(d, "data")]
            for p in prefs:
                full += ["--pref", p]
        if script:
            path = os.path.join(d, "script.txt")
            with open(path, "w") as f:
                f.write("".join(line + "\n" for line in script))
            full += ["--script", path]
        p = run(xvfb + full, timeout=300)
    return parse_window(p.stderr)


def desktop(rows, rounds):
    if not shutil.which("xvfb-run"):
        rows.append(("desktop window", "not measured (no xvfb-run)", "", "", ""))
        return
    progs = desktop_runs()
    missing = [c[0] for c, _, _ in progs.values() if not os.path.exists(c[0])]
    if missing:
        rows.append(("desktop window", "not measured (missing " + ", ".join(missing) + ")", "", "", ""))
        return
    got = {k: [] for k in progs}
    for r in range(rounds):
        for name, (cmd, prefs, script) in progs.items():
            got[name].append(run_window(cmd, prefs, script))
        print(f"bench: desktop round {r + 1}/{rounds} done", file=sys.stderr, flush=True)
    S = {k: {f: stats([x[f] for x in v]) for f in ("first", "mean", "p99", "mem")} for k, v in got.items()}

    def frame_rows(name, what, floors, goals):
        for floor, goal in zip(floors, goals):
            label = "clear+swap" if floor == "clear" else "900 quads"
            for f in ("mean", "p99"):
                rows.append((f"desktop: {what}, frame {f} vs {label}", cell(S[name][f], "ms"),
                             cell(S[floor][f], "ms"), ratio(S[name][f], S[floor][f]), goal))

    frame_rows("garage", "garage", ["clear", "quads"], ["≤ 2.0×", "≤ 1.3×"])
    frame_rows("desk", "full desk on the last planet", ["clear", "quads"], ["≤ 2.0×", "≤ 1.3×"])
    frame_rows("effects", "flight with every effect on", ["clear"], ["≤ 2.5×"])
    frame_rows("flight", "boosted flight", ["clear"], [""])
    frame_rows("popup", "rocket shop opening", ["clear"], [""])
    rows.append(("desktop: process start to first presented frame", cell(S["garage"]["first"], "ms"),
                 cell(S["clear"]["first"], "ms"), ratio(S["garage"]["first"], S["clear"]["first"]), "≤ 1.5×"))
    games = ("garage", "desk", "effects", "flight", "popup")
    peak = stats([max(x["mem"] or 0 for x in run) for run in zip(*(got[k] for k in games))])
    rows.append(("desktop: peak memory (largest of the game's runs)", cell(peak, "MB"), cell(S["clear"]["mem"], "MB"),
                 ratio(peak, S["clear"]["mem"]), "≤ 1.3×"))


def brotli_size(path):
    return len(subprocess.run(["brotli", "-c", "-q", "11", path], capture_output=True).stdout)


def web_floor():
    """Builds the minimal page (bench/floors/floor_web.c) with the game's emscripten; its folder."""
    out = os.path.join(OUT, "web-floor")
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    p = run(["emcc", "-O3", os.path.join(FLOORS, "floor_web.c"), "-sMIN_WEBGL_VERSION=2",
             "-sMAX_WEBGL_VERSION=2", "-sENVIRONMENT=web", "-o", os.path.join(out, "floor.js")], env=env)
    if p.returncode != 0:
        return None
    shutil.copy(os.path.join(FLOORS, "floor_web.html"), os.path.join(out, "index.html"))
    return out


def web(rows, rounds):
    site = os.path.join(ROOT, "build", "web")
    sizes_path = os.path.join(site, "sizes.json")
    if not os.path.exists(sizes_path):
        rows.append(("web build", "not measured (run ./x web --build-only first)", "", "", ""))
        return
    floor = web_floor() if shutil.which("emcc") else None
    # web/site.mjs lists every file of the site with its raw, gzip and brotli size.
    sizes = json.load(open(sizes_path))["files"]
    game_br = sum(f["brotli"] for f in sizes.values()) / 1e3
    floor_br = None
    if floor and shutil.which("brotli"):
        floor_br = sum(brotli_size(os.path.join(floor, f)) for f in os.listdir(floor)) / 1e3
    rows.append(("web: download, brotli (" + ", ".join(sorted(sizes)) + ")", f"{game_br:.0f} KB",
                 f"{floor_br:.0f} KB" if floor_br else "—", None, "≤ 400 KB"))
    node = shutil.which("node")
    if not floor or not node or not os.path.isdir(os.path.join(ROOT, "web", "node_modules", "playwright-core")):
        rows.append(("web: browser timings", "not measured (no emcc, node or playwright-core)", "", "", ""))
        return
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    p = run([node, os.path.join(FLOORS, "web_bench.mjs"), site, floor, str(rounds)], timeout=900, env=env)
    got = {"game": [], "floor": []}
    for line in p.stdout.splitlines():
        try:
            o = json.loads(line)
            got[o["who"]].append(o)
        except (ValueError, KeyError):
            pass
    if not got["game"] or not got["floor"]:
        rows.append(("web: browser timings", "failed (exit %d): %s" % (p.returncode, (p.stderr.strip().splitlines() or ["?"])[-1]), "", "", ""))
        return
    S = {k: {f: stats([x[f] for x in v]) for f in ("first", "actionable", "mean", "p99")} for k, v in got.items()}
    canvas = got["game"][-1].get("canvas", "?")
    # Both pages must draw the same way: same canvas, same WebGL context attributes.
    looks = {k: {(x.get("canvas"), x.get("context")) for x in v} for k, v in got.items()}
    if looks["game"] != looks["floor"]:
        rows.append(("web: the game and the floor page draw differently", "; ".join(
            f"{k}: " + ", ".join(f"{c} {a}" for c, a in sorted(v, key=str)) for k, v in looks.items()), "", "", ""))
    scene = stats([x.get("scene", 1) * 100 for x in got["game"]])
    if scene:
        canvas += f", scene at {scene[0]:.0f}%"
    rows.append(("web: navigation to first frame", cell(S["game"]["first"], "ms"), cell(S["floor"]["first"], "ms"),
                 ratio(S["game"]["first"], S["floor"]["first"]), ""))
    rows.append(("web: navigation to first frame the player can act on", cell(S["game"]["actionable"], "ms"),
                 cell(S["floor"]["first"], "ms"), ratio(S["game"]["actionable"], S["floor"]["first"]), "≤ 3×"))
    for f in ("mean", "p99"):
        rows.append((f"web: garage frame {f} (SwiftShader, canvas {canvas})", cell(S["game"][f], "ms"),
                     cell(S["floor"][f], "ms"), ratio(S["game"][f], S["floor"][f]), "≤ 1.5×"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--filter", default="")
    ap.add_argument("--flights", type=int, default=30)
    ap.add_argument("--rounds", type=int, default=ROUNDS)
    ap.add_argument("--no-desktop", action="store_true")
    ap.add_argument("--no-web", action="store_true")
    a = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    rows = []
    micro_benchmarks(rows, a.filter)
    autoplay(rows, a.flights)
    ratios = []
    if not a.no_desktop:
        desktop(ratios, a.rounds)
    if not a.no_web:
        web(ratios, a.rounds)
    cpu = ""
    try:
        cpu = re.search(r"model name\s*:\s*(.*)", open("/proc/cpuinfo").read()).group(1)
    except (OSError, AttributeError):
        pass
    lines = [f"Orbit Garage performance, release build, {os.cpu_count()} cores {cpu}".rstrip(), "",
             "| figure | measured | target |", "|---|---|---|"]
    lines += [f"| {w} | {m} | {t} |" for w, m, t in rows]
    if ratios:
        lines += ["", f"The game beside its floors: median of {a.rounds} interleaved runs (min–max); "
                  "the ratio is of the medians.", "",
                  "| figure | game | floor | ratio | goal |", "|---|---|---|---|---|"]
        lines += [f"| {w} | {g} | {f} | {f'{r:.2f}×' if isinstance(r, float) else '—'} | {t} |"
                  for w, g, f, r, t in ratios]
    report = "\n".join(lines) + "\n"
    open(os.path.join(OUT, "report.md"), "w").write(report)
    print(report)
    print(f"bench: report written to {os.path.relpath(os.path.join(OUT, 'report.md'), ROOT)}")
    failed = any("failed" in m for _, m, _ in rows) or any("failed" in g for _, g, _, _, _ in ratios)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
