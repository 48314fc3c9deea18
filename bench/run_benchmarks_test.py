#!/usr/bin/env python3
"""run_benchmarks_test.py: the verdict lines run_benchmarks.py reads, and its table and exit
status over stand-in benchmarks (small shell scripts in a temporary folder).
Depends on: python3, sh; run_benchmarks.py beside it.
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_benchmarks  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class VerdictLines(unittest.TestCase):
    def test_the_forms_the_benchmarks_print(self):
        cases = [
            ("tick, 1,000 animated nodes: 0.150 ms CPU (target <= 0.2 ms): met",
             ("tick, 1,000 animated nodes: 0.150 ms CPU", "<= 0.2 ms", "met")),
            ("heap +80.0 KB a round (target <= 64 KB): MISSED; resident +3.0 KB a round",
             ("heap +80.0 KB a round", "<= 64 KB", "MISSED")),
            ("store write: 3.20 us (goal <= 100 us): NOT met", ("store write: 3.20 us", "<= 100 us", "MISSED")),
            ("  goal: at most 0.1 ms per store write: 0.050 ms per write (reads included), met",
             ("0.050 ms per write (reads included)", "at most 0.1 ms per store write", "met")),
            ("\x1b[32mupdate  2.3 ms (target <= 25 %): met\x1b[0m", ("update 2.3 ms", "<= 25 %", "met")),
        ]
        for line, row in cases:
            with self.subTest(line=line):
                self.assertEqual(run_benchmarks.verdict_of(line), row)

    def test_lines_without_a_target_or_a_verdict_are_figures_only(self):
        for line in ["BM_Tick/1000   150 us   150 us   4600", "screen X: 100 frames, mean 5 ms",
                     "the target is met by design", "(target <= 3 ms) and nothing else", ""]:
            with self.subTest(line=line):
                self.assertIsNone(run_benchmarks.verdict_of(line))


class Runs(unittest.TestCase):
    def run_with(self, scripts, web_scripts=None):
        def write(folder, scripts):
            for name, body in scripts.items():
                path = os.path.join(folder, name)
                with open(path, "w") as f:
                    f.write("#!/bin/sh\n" + body + "\n")
                os.chmod(path, 0o755)
        with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as web:
            write(folder, scripts)
            command = [sys.executable, os.path.join(HERE, "run_benchmarks.py"), folder]
            if web_scripts is not None:
                write(web, web_scripts)
                command += ["--web", web]
            done = subprocess.run(command, capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_every_target_met_exits_0_and_ends_with_the_table(self):
        code, out = self.run_with({"bench_a": "echo 'a: 1 ms (target <= 2 ms): met'",
                                   "bench_b": "printf '\\033[32mb: 3 ms (target <= 4 ms): met\\033[0m\\n'"})
        self.assertEqual(code, 0, out)
        self.assertNotIn("\x1b", out)
        table = out[out.index("benchmark"):]
        self.assertIn("bench_a    a: 1 ms  <= 2 ms  met", table)
        self.assertIn("bench_b    b: 3 ms  <= 4 ms  met", table)
        self.assertTrue(out.rstrip().endswith("2 of 2 targets met"), out)

    def test_a_missed_target_a_failed_run_or_no_target_exits_1(self):
        cases = {
            "missed": ({"bench_a": "echo 'a: 9 ms (target <= 2 ms): MISSED'"}, "bench_a    a: 9 ms  <= 2 ms  MISSED"),
            "failed": ({"bench_a": "echo 'a: 1 ms (target <= 2 ms): met'; exit 3"}, "exited with status 3"),
            "silent": ({"bench_a": "echo 'BM_A 5 ns'"}, "printed no target"),
        }
        for what, (scripts, row) in cases.items():
            with self.subTest(what):
                code, out = self.run_with(scripts)
                self.assertEqual(code, 1, out)
                self.assertIn(row, out[out.index("benchmark"):])
                self.assertIn("MISSED", out.splitlines()[-1])

    def test_the_browser_benchmarks_join_the_table_and_run_in_their_folder(self):
        code, out = self.run_with({"bench_a": "echo 'a: 1 ms (target <= 2 ms): met'"},
                                  {"bench.mjs": "[ -f lib.mjs ] && echo 'w: 2 s (target <= 2.5 s): met'",
                                   "bench_cpu.mjs": "echo 'c: 30 fps (target >= 29.5 fps): MISSED'",
                                   "lib.mjs": "echo 'not a benchmark'; exit 9"})
        self.assertEqual(code, 1, out)
        table = out[out.index("benchmark"):]
        self.assertRegex(table, r"bench\.mjs +w: 2 s +<= 2\.5 s +met")  # run in its own folder
        self.assertRegex(table, r"bench_cpu\.mjs +c: 30 fps +>= 29\.5 fps +MISSED")
        self.assertNotIn("not a benchmark", out)
        self.assertIn("2 of 3 targets met, 1 MISSED", out)


if __name__ == "__main__":
    unittest.main()
