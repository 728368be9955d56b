#!/usr/bin/env python3
"""One report of every performance figure of the game, as `./x bench` prints it.

Runs the micro-benchmarks (build/release/bench_*), the headless autoplay bot (speed in game
seconds per wall second, memory), the desktop window under Xvfb (start-up, frame times, memory)
and, when the web build exists, its download size and the browser test's timings. Writes the
table to build/bench/report.md and the raw benchmark results to build/bench/*.json.

usage: bench/report.py [--filter REGEX] [--flights N] [--no-desktop] [--no-web]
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
    "BM_FlightFrame": ("headless frame of the level in flight", "≤ 200 µs"),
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
        rows.append(("autoplay", "failed (exit %d)" % p.returncode, "≥ 500×"))
        return
    rows.append((f"autoplay speed ({flights} flights, 20 frames per game second)",
                 f"{m.group(3)}× real time ({m.group(1)} game s in {m.group(2)} s)", "≥ 500×"))
    rows.append(("autoplay peak memory (RSS)", f"{m.group(4)} MB", ""))


def desktop(rows):
    game, sim = os.path.join(REL, "orbit-garage"), os.path.join(REL, "orbit-sim")
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        rows.append(("desktop window", "not measured (no xvfb-run)", ""))
        return
    screen = ["-a", "-s", "-screen 0 1280x1024x24"]

    def play(data, extra):
        p = run([xvfb, *screen, game, "--no-vsync", "--data-dir", data, *extra], timeout=300)
        text = p.stderr
        first = re.search(r"first frame presented ([\d.]+) ms", text)
        frame = re.search(r"frame time mean ([\d.]+) ms, p99 ([\d.]+) ms over (\d+) frames at (\d+x\d+)",
                          text)
        mem = re.search(r"peak memory ([\d.]+) MB", text)
        return first, frame, mem

    with tempfile.TemporaryDirectory() as d:
        first, frame, mem = play(d, ["--frames", "300"])
        if not (first and frame and mem):
            rows.append(("desktop window", "failed to run under Xvfb", ""))
            return
        rows.append(("desktop: process start to first presented frame", f"{first.group(1)} ms",
                     "≤ 500 ms"))
        rows.append((f"desktop: garage frame time at {frame.group(4)} (Mesa)",
                     f"mean {frame.group(1)} ms, p99 {frame.group(2)} ms", "≤ 16.7 ms"))
        peak = float(mem.group(1))
    with tempfile.TemporaryDirectory() as d:
        # A save past the tutorial, then a launch that flies by itself.
        run([sim, "--seconds", "0.5", "--pref", "TutorialState=int:10", "--data-dir", d])
        script = os.path.join(ROOT, "tests", "app", "scripts", "launch.txt")
        first, frame, mem = play(d, ["--seconds", "12", "--script", script])
        if frame and mem:
            rows.append((f"desktop: flight frame time at {frame.group(4)} (Mesa)",
                         f"mean {frame.group(1)} ms, p99 {frame.group(2)} ms", "≤ 16.7 ms"))
            peak = max(peak, float(mem.group(1)))
    with tempfile.TemporaryDirectory() as d:
        # A strong rocket's climb with every flight effect on (bench/flight_effects.txt).
        prefs = ["TutorialState=int:10", "FuelTank=int:2", "MergeLevel=int:2"] + [
            m + "=int:2" for m in ("Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1")]
        run([sim, "--seconds", "0.5", "--data-dir", d] + [a for p in prefs for a in ("--pref", p)])
        script = os.path.join(ROOT, "bench", "flight_effects.txt")
        first, frame, mem = play(d, ["--seconds", "16", "--script", script])
        if frame and mem:
            rows.append((f"desktop: flight frame with every effect on at {frame.group(4)} (Mesa)",
                         f"mean {frame.group(1)} ms, p99 {frame.group(2)} ms", "≤ 16.7 ms"))
            peak = max(peak, float(mem.group(1)))
    rows.append(("desktop: peak memory", f"{peak:.0f} MB", "≤ 150 MB"))


def web(rows):
    site = os.path.join(ROOT, "build", "web")
    sizes_path = os.path.join(site, "sizes.json")
    if not os.path.exists(sizes_path):
        rows.append(("web build", "not measured (run ./x web --build-only first)", ""))
        return
    # web/site.mjs lists every file of the site with its raw, gzip and brotli size.
    sizes = json.load(open(sizes_path))["files"]
    total = {k: sum(f[k] for f in sizes.values()) for k in ("raw", "gzip", "brotli")}
    rows.append(("web: download (" + ", ".join(sorted(sizes)) + ")",
                 f"raw {total['raw'] / 1e6:.2f} MB, gzip {total['gzip'] / 1e6:.2f} MB, "
                 f"brotli {total['brotli'] / 1e6:.2f} MB", "≤ 1.5 MB gzip"))
    node = shutil.which("node")
    test = os.path.join(ROOT, "web", "browser_test.mjs")
    if not node or not os.path.isdir(os.path.join(ROOT, "web", "node_modules", "playwright-core")):
        rows.append(("web: browser timings", "not measured (no node or playwright-core)", ""))
        return
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    with tempfile.TemporaryDirectory() as shots:
        p = run([node, test, site, shots], timeout=600, env=env, cwd=os.path.join(ROOT, "web"))
    text = p.stdout + p.stderr
    first = re.search(r"first interactive frame (\d+) ms", text)
    frame = re.search(r"garage frame time mean ([\d.]+) ms, p99 ([\d.]+) ms", text)
    if first:
        rows.append(("web: navigation to first interactive frame (headless Chromium)",
                     f"{first.group(1)} ms", "≤ 3 s"))
    flight = re.search(r"flight frame time mean ([\d.]+) ms, p99 ([\d.]+) ms", text)
    if flight:
        rows.append(("web: flight frame time (headless Chromium, software GL)",
                     f"mean {flight.group(1)} ms, p99 {flight.group(2)} ms", ""))
    if frame:
        rows.append(("web: garage frame time (headless Chromium, software GL)",
                     f"mean {frame.group(1)} ms, p99 {frame.group(2)} ms", ""))
    if not (first or frame):
        rows.append(("web: browser timings", "browser test failed (exit %d)" % p.returncode, ""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--filter", default="")
    ap.add_argument("--flights", type=int, default=30)
    ap.add_argument("--no-desktop", action="store_true")
    ap.add_argument("--no-web", action="store_true")
    a = ap.parse_args()
    os.makedirs(OUT, exist_ok=True)
    rows = []
    micro_benchmarks(rows, a.filter)
    autoplay(rows, a.flights)
    if not a.no_desktop:
        desktop(rows)
    if not a.no_web:
        web(rows)
    cpu = ""
    try:
        cpu = re.search(r"model name\s*:\s*(.*)", open("/proc/cpuinfo").read()).group(1)
    except (OSError, AttributeError):
        pass
    lines = [f"Orbit Garage performance, release build, {os.cpu_count()} cores {cpu}".rstrip(), "",
             "| figure | measured | target |", "|---|---|---|"]
    lines += [f"| {w} | {m} | {t} |" for w, m, t in rows]
    report = "\n".join(lines) + "\n"
    open(os.path.join(OUT, "report.md"), "w").write(report)
    print(report)
    print(f"bench: report written to {os.path.relpath(os.path.join(OUT, 'report.md'), ROOT)}")
    return 1 if any("failed" in m for _, m, _ in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
