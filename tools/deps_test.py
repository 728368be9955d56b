#!/usr/bin/env python3
"""Cases of the structure check (tools/deps.py) on small made-up trees."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import deps  # noqa: E402


def run(files, known=""):
    """Writes `files` ({path: text}) into a fresh tree, checks it; returns (problems, output)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        known_path = os.path.join(root, "known.txt")
        with open(known_path, "w", encoding="utf-8") as f:
            f.write(known)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            problems = deps.check(root, known_path)
        return problems, out.getvalue()


class StructureCheck(unittest.TestCase):
    def test_includes_down_or_within_a_folder_pass(self):
        problems, out = run({
            "game/core/Event.h": "#pragma once\n",
            "game/garage/Desk.h": '#include "game/core/Event.h"\n',
            "game/garage/Desk.cpp": '#include "game/garage/Desk.h"\n#include "game/core/Event.h"\n',
        })
        self.assertEqual(problems, 0, out)
        self.assertIn("upward arrows: 0 folder pairs", out)

    def test_upward_include_fails_with_file_and_line(self):
        problems, out = run({
            "game/flow/State.h": "#pragma once\n",
            "game/core/Event.h": '#pragma once\n#include "game/flow/State.h"\n',
        })
        self.assertEqual(problems, 1)
        self.assertIn("game/core/Event.h:2: upward include of game/flow/State.h", out)

    def test_known_upward_include_is_reported_but_passes(self):
        problems, out = run({
            "game/flow/State.h": "#pragma once\n",
            "game/core/Event.h": '#include "game/flow/State.h"\n',
        }, known="upward game/core/Event.h -> game/flow/State.h\n")
        self.assertEqual(problems, 0, out)
        self.assertIn("known upward include", out)

    def test_two_files_using_each_other_are_a_cycle(self):
        problems, out = run({
            "game/garage/Desk.h": "#pragma once\n",
            "game/garage/Desk.cpp": '#include "game/garage/Slot.h"\n',
            "game/garage/Slot.h": "#pragma once\n",
            "game/garage/Slot.cpp": '#include "game/garage/Desk.h"\n',
        })
        self.assertEqual(problems, 1)
        self.assertIn("file cycle: Desk, Slot", out)

    def test_part_of_a_known_cycle_passes_and_a_new_member_fails(self):
        files = {
            "game/garage/A.cpp": '#include "game/garage/B.h"\n',
            "game/garage/A.h": "",
            "game/garage/B.cpp": '#include "game/garage/A.h"\n',
            "game/garage/B.h": "",
        }
        known = "cycle game/garage/A game/garage/B game/garage/C\n"
        self.assertEqual(run(files, known)[0], 0)
        files["game/garage/D.h"] = '#include "game/garage/A.h"\n'
        files["game/garage/A.h"] = '#include "game/garage/D.h"\n'
        self.assertEqual(run(files, known)[0], 1)

    def test_folder_without_a_place_and_missing_include_fail(self):
        problems, out = run({
            "game/gadgets/Thing.h": '#include "game/core/Gone.h"\n',
        })
        self.assertEqual(problems, 2)
        self.assertIn("game/gadgets/: a folder with no place in the order", out)
        self.assertIn("does not exist", out)


if __name__ == "__main__":
    unittest.main()
