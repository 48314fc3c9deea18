"""skipped_test.py: how a skipped test reaches the closing lines of `make test`. A python
suite with skips exits 77 and names each (support/unittest_main.py), one with a failure
exits 1 whatever it skipped; tests/skipped.py lists every skip of CTest's and node's
results with its reason, passes without CI, and fails with CI set or a pass's results
missing."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SUPPORT = os.path.join(ROOT, "tests", "support")
SKIPPED = os.path.join(ROOT, "tests", "skipped.py")
sys.path.insert(0, SUPPORT)
import unittest_main  # noqa: E402

# One pass's CTest results, as `ctest --output-junit` writes them: a gtest skip, a skip in
# a forked child, a stand-in for a test whose tool is missing, a python suite, a pass.
JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="5" failures="0" disabled="0" skipped="4">
  <testcase name="services.AudioTest/DummyDevice.Plays" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>[ RUN      ] AudioTest/DummyDevice.Plays
audio_test.cpp:58: Skipped
SDL has no dummy audio driver here

[  SKIPPED ] AudioTest/DummyDevice.Plays (1 ms)
</system-out>
  </testcase>
  <testcase name="services.UserDefaultFaults.FullDisk" status="notrun">
    <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
    <system-out>skipped: no tmpfs can be mounted here
faults_test.cpp:206: Skipped
skipped in the child (see its output)
</system-out>
  </testcase>
  <testcase name="bridge.jvm_round_trip" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>skipped: no JDK found (Debian package openjdk-17-jdk-headless)
</system-out>
  </testcase>
  <testcase name="assets.greybox" status="notrun">
    <skipped message="SKIP_RETURN_CODE=77"/>
    <system-out>..ss.
skipped: needs pycairo (python3-cairo): test_a, test_b
skipped: needs lame: test_c
</system-out>
  </testcase>
  <testcase name="engine.Draw.Rectangle" status="run"><system-out>ok</system-out></testcase>
</testsuite>
"""
TAP = """TAP version 13
ok 1 - the touch test
ok 2 - a scenario # SKIP no chromium here
    ok 1 - a step inside # SKIP
"""
LISTED = [
    "skipped: 6 tests",
    "  services.AudioTest/DummyDevice.Plays (plain.xml): SDL has no dummy audio driver here",
    "  services.UserDefaultFaults.FullDisk (plain.xml): no tmpfs can be mounted here; skipped in the child (see its output)",
    "  bridge.jvm_round_trip (plain.xml): no JDK found (Debian package openjdk-17-jdk-headless)",
    "  assets.greybox (plain.xml): needs pycairo (python3-cairo): test_a, test_b; needs lame: test_c",
    "  a scenario (web.tap): no chromium here",
    "  a step inside (web.tap): no reason given",
]
NOTHING_SKIPPED = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite tests="1"><testcase name="engine.Draw.Rectangle" status="run"/></testsuite>
"""


class Folder(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w") as f:
            f.write(text)

    def run_in(self, args, ci=None):
        env = {k: v for k, v in os.environ.items() if k != "CI"}
        if ci is not None:
            env["CI"] = ci
        return subprocess.run(args, cwd=self.dir, env=env, capture_output=True, text=True)


class PythonSuites(Folder):
    def suite_status(self, body):
        self.write("suite_test.py", "import sys, unittest\nsys.path.insert(0, %r)\nimport unittest_main\n\n" % SUPPORT +
                   textwrap.dedent(body) + "\nunittest_main.main()\n")
        return self.run_in([sys.executable, "suite_test.py"])

    def test_a_suite_with_skips_exits_77_naming_each_by_its_reason(self):
        result = self.suite_status("""
            class T(unittest.TestCase):
                def test_runs(self): pass
                @unittest.skip("needs lame")
                def test_lame(self): pass
                @unittest.skip("needs lame")
                def test_mp3(self): pass
                @unittest.skip("needs sox")
                def test_sox(self): pass
            """)
        self.assertEqual(result.returncode, unittest_main.SKIPPED_STATUS, result.stderr)
        self.assertEqual(result.stdout, "skipped: needs lame: test_lame, test_mp3\nskipped: needs sox: test_sox\n")

    def test_a_failure_is_a_failure_whatever_was_skipped(self):
        result = self.suite_status("""
            class T(unittest.TestCase):
                def test_fails(self): self.fail("no")
                @unittest.skip("needs lame")
                def test_lame(self): pass
            """)
        self.assertEqual(result.returncode, 1)

    def test_a_suite_that_skips_nothing_passes(self):
        result = self.suite_status("""
            class T(unittest.TestCase):
                def test_runs(self): pass
            """)
        self.assertEqual(result.returncode, 0, result.stderr)


class ClosingList(Folder):
    def test_every_skip_is_listed_with_why_and_fails_only_under_ci(self):
        self.write("plain.xml", JUNIT)
        self.write("web.tap", TAP)
        for ci, status in ((None, 0), ("", 0), ("true", 1)):
            with self.subTest(CI=ci):
                result = self.run_in([sys.executable, SKIPPED, "plain.xml", "web.tap"], ci)
                self.assertEqual(result.returncode, status, result.stdout)
                lines = result.stdout.splitlines()
                self.assertEqual(lines[:len(LISTED)], LISTED)
                self.assertEqual(len(lines), len(LISTED) + status)

    def test_nothing_skipped_passes_under_ci(self):
        self.write("plain.xml", NOTHING_SKIPPED)
        result = self.run_in([sys.executable, SKIPPED, "plain.xml"], "true")
        self.assertEqual((result.returncode, result.stdout), (0, "no test was skipped\n"))

    def test_a_pass_that_wrote_no_results_fails(self):
        self.write("plain.xml", NOTHING_SKIPPED)
        result = self.run_in([sys.executable, SKIPPED, "plain.xml", "asan.xml"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("no results in asan.xml: its pass wrote none", result.stdout)


if __name__ == "__main__":
    unittest_main.main()
