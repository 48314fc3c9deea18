"""unittest_main.py: runs a python test file's tests the way CTest reads them.

Holds: main — unittest's run of the file's tests, then its status: 0 when every test passed,
1 when one failed, and 77 (the SKIP_RETURN_CODE these tests carry) when every test that ran
passed but some were skipped, after one line for each reason, "skipped: WHY: TEST, TEST",
which the closing list of `make test` (tests/skipped.py) shows.
Depends on: unittest.

    sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
    import unittest_main
    ...
    if __name__ == "__main__":
        unittest_main.main()
"""
import sys
import unittest

SKIPPED_STATUS = 77


def main():
    result = unittest.main(module="__main__", exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.stderr.flush()
    skipped = {}
    for test, why in result.skipped:
        skipped.setdefault(why, []).append(test.id().rsplit(".", 1)[-1])
    for why, tests in skipped.items():
        print(f"skipped: {why}: {', '.join(tests)}", flush=True)
    sys.exit(SKIPPED_STATUS if result.skipped else 0)
