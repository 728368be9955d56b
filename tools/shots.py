#!/usr/bin/env python3
"""Screenshots of every screen of the game at phone size (390x844), for the README and for
checking a change by eye.

Each run below starts a fresh game from a few save entries (the same KEY=TYPE:VALUE entries as
--pref), replays a touch script and captures the screen at the given seconds of play:
  desktop  build/release/orbit-garage under xvfb-run, one process per picture, written as
           OUT/<name>.png
  web      the WebAssembly build in build/web, served on 127.0.0.1 and driven in Chromium by
           web/shots.mjs at 390x844 CSS pixels and a device pixel ratio of 3, one page per run
           (the page takes the entries and the script as ?pref=...&script=...), written as
           OUT/web-<name>.png
The game plays Chinese unless --lang names languages: then each picture is taken once per
language (the save entry Language=string:LANG, as a player's choice in the settings) and named
LANG-<name>.png (web-LANG-<name>.png).
Usage (through ./x shots, which builds what is needed first):
  tools/shots.py [--desktop] [--web] [--out DIR] [--only NAME,...] [--lang LANG,...] [--jobs N] [--list]
Neither --desktop nor --web: both. OUT defaults to docs/.
"""
import argparse
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "orbit-garage")
WEB_DIR = os.path.join(ROOT, "build", "web")
WIDTH, HEIGHT = 390, 844

COCKPIT = "UI/Screens/Ingame/Cockpit/"
LIFT_OFF = "tap-object " + COCKPIT + "LiftOffButton"


def quit_time(hours_ago):
    """The saved quit time `hours_ago` hours back, in the game's "MM/dd/yyyy h:mm tt" form."""
    t = datetime.datetime.now() - datetime.timedelta(hours=hours_ago)
    hour = t.hour % 12 or 12
    return "%02d/%02d/%04d %d:%02d %s" % (t.month, t.day, t.year, hour, t.minute, "AM" if t.hour < 12 else "PM")


# A new player: only diamonds for the upgrade lesson at the end of the tutorial.
FRESH = ["totalDiamond=string:1000"]

# After the tutorial, landed on planet 1: a few parts on the rocket and the desk, some money.
AFTER = [
    "TutorialState=int:10", "is_tutorial_finished=int:1", "currentPlanet=int:1", "targetPlanet=int:2",
    "MergeLevel=int:4", "UserLevel=int:2", "UserExp=int:40", "totalCurrency=string:1840",
    "totalDiamond=string:35", "lift_off_success=int:3", "LiftOff=int:4", "add_part_index=int:6",
    "add_part_cost=int:458", "Center=int:3", "BottomLeft=int:3", "BottomRight=int:3",
    "MiddleLeft1=int:2", "MiddleRight1=int:2", "FuelTank=int:3", "HeatShield=int:2",
    "SlotType0=int:3", "SlotLevel0=int:2", "SlotType1=int:3", "SlotLevel1=int:2",
    "SlotType2=int:2", "SlotLevel2=int:3", "SlotType5=int:1", "SlotLevel5=int:2",
]


def full_desk():
    """Every desk slot holds a part: boosters, tanks and shields of high levels."""
    entries = []
    kinds = [3, 3, 2, 3, 1, 3, 3, 2, 3, 1, 3, 3]
    levels = [15, 15, 14, 14, 15, 13, 16, 15, 12, 14, 16, 13]
    for i, (kind, level) in enumerate(zip(kinds, levels)):
        entries += ["SlotType%d=int:%d" % (i, kind), "SlotLevel%d=int:%d" % (i, level)]
    return entries


# The last planet as target, with the last rocket bought and equipped, every mount filled.
LAST = [
    "TutorialState=int:10", "is_tutorial_finished=int:1", "currentPlanet=int:14", "targetPlanet=int:15",
    "MergeLevel=int:17", "UserLevel=int:14", "UserExp=int:900", "totalCurrency=string:48250000000",
    "totalDiamond=string:1260", "lift_off_success=int:80", "LiftOff=int:95", "add_part_index=int:60",
    "add_part_cost=int:46790", "rocketLevel=int:4", "is_rocket_equipped_0=int:0", "is_rocket_equipped_4=int:1",
] + ["is_rocket_unlocked_%d=int:1" % i for i in range(5)] + [
    "%s=int:%d" % (m, lv) for m, lv in [
        ("Center", 17), ("BottomLeft", 16), ("BottomRight", 16), ("MiddleLeft1", 15), ("MiddleRight1", 15),
        ("MiddleLeft2", 14), ("MiddleRight2", 14), ("TopLeft", 13), ("TopRight", 13), ("BoosterTen", 12),
        ("BoosterEleven", 12), ("FuelTank", 17), ("HeatShield", 16)]
] + full_desk()

# After the tutorial with the first rocket's own parts: its flight ends in the sky (success
# about 17.5 s in), short of planet 2.
MOUNTS = ("Center", "BottomLeft", "BottomRight", "MiddleLeft1", "MiddleRight1", "FuelTank", "HeatShield")
SHORT = [p for p in AFTER if p.split("=")[0] not in MOUNTS] + [
    "Center=int:2", "BottomLeft=int:1", "BottomRight=int:1", "FuelTank=int:1", "HeatShield=int:1"]

# A strong first rocket that reaches planet 1 by itself: the discovery popup opens about 29 s in.
LANDER = [
    "TutorialState=int:10", "Center=int:2", "BottomLeft=int:2", "BottomRight=int:2",
    "MiddleLeft1=int:2", "MiddleRight1=int:2", "FuelTank=int:2", "MergeLevel=int:2",
]

# The tutorial by touch (as tests/app/scripts/tutorial.txt), captured at each step.
TUTORIAL = [
    "1 tap-object " + COCKPIT + "BuyButton",
    "3 drag-object Desk/*/Booster Rocket/MiddleLeft1 0.6",
    "5 " + LIFT_OFF,
    "7 down 0.5 0.5",
    "11.5 up 0.5 0.5",
    "29 tap-object UI/Screens/Success/Arc/NoThanksButton",
    "32 tap-object Desk/*/LootBox",
    "34 drag-object Desk/*/Booster Rocket/MiddleLeft1 0.6",
    "36 pref currentPlanet=int:1",
    "36 pref targetPlanet=int:2",
    "37 " + LIFT_OFF,
    "75 tap-object UI/Screens/Success/Arc/NoThanksButton",
]


def run(prefs, script, captures, ads=None, web_only=False):
    return {"prefs": prefs, "script": script, "captures": captures, "ads": ads or {}, "web_only": web_only}


# A whole flight onto planet 1 in the phone's browser, one picture per moment (web only, named
# as they are: docs/flight-seq-*.png): the pad, lift-off, boost, the heat warning just before
# the engine overheats, the blue sky thinning, space, the approach, the landing and the
# discovery popup.
FLIGHT_SEQ = [
    "1 " + LIFT_OFF,
    "2.5 down 0.5 0.5",
    "8.1 up 0.5 0.5",
]


def runs():
    ingame = "UI/Screens/Ingame/"
    return [
        run(FRESH, TUTORIAL, [("tutorial-1-buy", 0.8), ("tutorial-2-drag", 2.4), ("tutorial-3-go", 4.5),
                              ("tutorial-4-hold", 6.6), ("tutorial-5-release", 11.2), ("tutorial-6-box", 31.5),
                              ("tutorial-7-merge", 33.5), ("tutorial-8-upgrade", 79.5)]),
        run(AFTER, [], [("garage", 2.5)]),
        run(LAST, [], [("garage-last", 2.5)]),
        # Lift off, then hold: the heat alert shows about four seconds into the boost, the planet
        # arrow and the collectables' pointers around the rocket.
        run(AFTER, ["1 " + LIFT_OFF, "2 down 0.5 0.5"], [("collectables", 3.6), ("flight", 6.4)]),
        run(SHORT, ["1 " + LIFT_OFF, "2 down 0.5 0.5", "4.5 up 0.5 0.5"], [("success", 21.5)]),
        run(AFTER, ["1 " + LIFT_OFF, "3 raise OnGameFailed"], [("fail", 4.5)]),
        run(LANDER, ["1 " + LIFT_OFF], [("planet-popup", 40.5)]),
        run(AFTER, ["1 tap-object " + ingame + "RocketShop/Buttons/RocketsButton"], [("shop", 2.6)]),
        run(AFTER, ["1 tap-object " + ingame + "Settings/OpenButton"], [("settings", 2.2)]),
        run(AFTER, ["1 tap-object " + ingame + "Upgrades/OpenButton"], [("upgrades", 2.2)]),
        run(AFTER + ["Date=string:" + quit_time(3.02)], [], [("offline", 2.8)]),
        run(AFTER + ["SlotType3=int:7", "SlotLevel3=int:1"], ["1 tap-object Desk/Slot3/VipLootBox"], [("vip", 2.4)]),
        run(AFTER + ["star_collected=int:2"],
            ["1 tap-object " + ingame + "BlueprintButtonHolder/BlueprintButton"], [("blueprint", 2.6)]),
        run(AFTER, ["1.5 tap-object " + COCKPIT + "FreePartButton"], [("ad", 3.2)],
            ads={"ads-key": "demo", "ads-load-delay": "0.2", "ads-duration": "5"}),
        run(LANDER + ["LiftOff=int:3"], FLIGHT_SEQ,
            [("flight-seq-1-pad", 0.8), ("flight-seq-2-liftoff", 1.8), ("flight-seq-3-boost", 4.5),
             ("flight-seq-4-near-overheat", 7.9), ("flight-seq-5-mid-sky", 11), ("flight-seq-6-space", 17),
             ("flight-seq-7-approach", 22), ("flight-seq-8-landing", 25.2), ("flight-seq-9-success", 30.8)],
            web_only=True),
    ]


def script_text(lines, until=None):
    """The script's lines due by `until` seconds (all when None)."""
    keep = [line for line in lines if until is None or float(line.split()[0]) <= until]
    return "# screenshot run\n" + "".join(line + "\n" for line in keep)


def desktop_shot(job, out, log):
    r, name, at = job
    work = tempfile.mkdtemp(prefix="orbit-shot-")
    try:
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write(script_text(r["script"], at))
        png = os.path.join(out, name + ".png")
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x2600x24", GAME, "--size", "%dx%d" % (WIDTH, HEIGHT),
               "--seconds", str(at), "--script", script, "--screenshot", png, "--data-dir",
               os.path.join(work, "data")]
        for p in r["prefs"]:
            cmd += ["--pref", p]
        for k, v in r["ads"].items():
            cmd += ["--" + k, v]
        result = subprocess.run(cmd, capture_output=True, text=True)
        # Errors of the game and of the script (a touch that found no target), not the lines of a
        # display without sound or of a run without an advertisement key.
        problems = [line for line in result.stderr.splitlines()
                    if ("[error]" in line or "orbit-garage: " in line and "script" in line)
                    and "AppKey not found" not in line]
        ok = result.returncode == 0 and os.path.exists(png)
        log("%s %s%s" % ("ok  " if ok else "FAIL", png, "" if ok else " (exit %d)" % result.returncode))
        for line in problems[:5]:
            log("     " + line)
        return ok
    finally:
        shutil.rmtree(work, ignore_errors=True)


def desktop(selected, out, jobs):
    if not os.path.exists(GAME):
        sys.exit("shots: %s is missing; run ./x build --preset release (./x shots builds it)" % GAME)
    if not shutil.which("xvfb-run"):
        sys.exit("shots: xvfb-run is missing (apt-get install xvfb xauth)")
    work = [(r, name, at) for r in selected if not r["web_only"] for name, at in r["captures"]]
    with ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        results = list(pool.map(lambda j: desktop_shot(j, out, lambda s: print(s, flush=True)), work))
    return all(results)


def web(selected, out):
    if not os.path.exists(os.path.join(WEB_DIR, "index.html")):
        sys.exit("shots: build/web is missing; run ./x web --build-only (./x shots --web builds it)")
    spec = [{"prefs": r["prefs"], "script": script_text(r["script"]), "ads": r["ads"],
             "captures": [{"name": (name if r["web_only"] else "web-" + name), "at": at}
                          for name, at in r["captures"]]} for r in selected]
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"width": WIDTH, "height": HEIGHT, "scale": 3, "runs": spec}, f)
        path = f.name
    try:
        return subprocess.run(["node", os.path.join(ROOT, "web", "shots.mjs"), WEB_DIR, path, out]).returncode == 0
    finally:
        os.unlink(path)


def main():
    ap = argparse.ArgumentParser(description="Screenshots of every screen at 390x844 (desktop and web).")
    ap.add_argument("--desktop", action="store_true", help="the desktop window under Xvfb")
    ap.add_argument("--web", action="store_true", help="the web build in Chromium (DPR 3)")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"), help="where the pictures go (docs/)")
    ap.add_argument("--only", default="", help="comma-separated picture names (see --list)")
    ap.add_argument("--lang", default="", help="comma-separated languages (en,zh): one picture per language, LANG-<name>.png")
    ap.add_argument("--jobs", type=int, default=2, help="desktop pictures taken at once (2)")
    ap.add_argument("--list", action="store_true", help="list the pictures and exit")
    a = ap.parse_args()
    all_runs = runs()
    if a.list:
        for r in all_runs:
            for name, at in r["captures"]:
                print("%-20s at %5.1f s" % (name, at))
        return 0
    wanted = {n for n in a.only.split(",") if n}
    known = {name for r in all_runs for name, _ in r["captures"]}
    if wanted - known:
        sys.exit("shots: no picture named %s (see --list)" % ", ".join(sorted(wanted - known)))
    languages = [l for l in a.lang.split(",") if l]
    selected = []
    for r in all_runs:
        caps = [c for c in r["captures"] if not wanted or c[0] in wanted]
        if not caps:
            continue
        if not languages:
            # Chinese whatever the machine's locale, so the pictures do not depend on it.
            selected.append(dict(r, prefs=r["prefs"] + ["Language=string:zh"], captures=caps))
        for lang in languages:
            selected.append(dict(r, prefs=r["prefs"] + ["Language=string:" + lang],
                                 captures=[(lang + "-" + name, at) for name, at in caps]))
    both = not a.desktop and not a.web
    os.makedirs(a.out, exist_ok=True)
    ok = True
    if a.desktop or both:
        ok &= desktop(selected, a.out, a.jobs)
    if a.web or both:
        ok &= web(selected, a.out)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
