"""The bench comparison's logic: figures read from Google Benchmark's JSON and from the programs of their
own, the table of medians and ranges, the verdicts, the U test, and a run over two folders of stand-in
programs, one of which lacks a bench."""

import contextlib
import io
import json
import os
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench"))
import against  # noqa: E402


def google_json(cases):
    """Google Benchmark's JSON output for {name: (real_time, {counter: value})}."""
    rows = [{"name": "BM_Gone/1", "run_name": "BM_Gone/1", "run_type": "iteration", "error_occurred": True,
             "error_message": "no OpenGL context", "real_time": 0, "cpu_time": 0}]
    for name, (time, counters) in cases.items():
        rows.append(dict({"name": name, "run_name": name, "run_type": "iteration", "iterations": 3,
                          "real_time": time, "cpu_time": time / 2, "time_unit": "ms"}, **counters))
        rows.append(dict({"name": name + "_median", "run_name": name, "run_type": "aggregate",
                          "aggregate_name": "median", "real_time": 999.0, "cpu_time": 999.0}))
    return {"context": {}, "benchmarks": rows}


class FiguresTest(unittest.TestCase):
    def test_google_json_keeps_runs_and_counters_only(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            data = google_json({"BM_Quads/64": (12.5, {"engine_cpu_ms": 3.0, "fps": 80.0})})
            # A case that repeats itself and reports only its aggregates.
            for aggregate, time in (("mean", 7.0), ("median", 5.0), ("stddev", 1.0)):
                data["benchmarks"].append({"name": "BM_Click/repeats:5_" + aggregate, "run_type": "aggregate",
                                           "run_name": "BM_Click/repeats:5", "aggregate_name": aggregate,
                                           "real_time": time, "cpu_time": time, "click_us": time * 2})
            json.dump(data, f)
        try:
            figures = against.google_figures(f.name)
        finally:
            os.remove(f.name)
        # The aggregate rows of a case with runs and the failed case are not figures of a run.
        self.assertEqual(figures, {"BM_Quads/64": {"time": 12.5, "cpu": 6.25, "engine_cpu_ms": 3.0, "fps": 80.0},
                                   "BM_Click/repeats:5": {"time": 5.0, "cpu": 5.0, "click_us": 10.0}})

    def test_own_programs_output(self):
        particles = "warming up\ncpu_ms_per_frame 9.5 thread_ms_per_frame 7.25 wall_ms_per_frame 12 live 20000\n"
        self.assertEqual(against.PROGRAMS["bench_particles"]["parse"](particles),
                         {"cpu_ms_per_frame": 9.5, "thread_ms_per_frame": 7.25, "wall_ms_per_frame": 12.0,
                          "live": 20000.0})
        memory = "[ FIGURES  ] peak resident memory 180 MiB (1.34x the peer's 134 MiB; aim 1.5x), now 150 MiB\n"
        self.assertEqual(against.PROGRAMS["bench_play_memory"]["parse"](memory), {"peak_resident_mib": 180.0})
        self.assertEqual(against.PROGRAMS["bench_play_memory"]["parse"]("[  FAILED  ] crashed"), {})


class CompareTest(unittest.TestCase):
    def test_median_of_odd_and_even_counts(self):
        self.assertEqual(against.median([3, 1, 2]), 2)
        self.assertEqual(against.median([4, 1, 3, 2]), 2.5)
        self.assertIsNone(against.median([]))

    def test_u_test_against_exact_values(self):
        cases = [
            ([1, 2, 3], [4, 5, 6], 2 / 20),  # wholly apart: the two most extreme of 20 orders
            ([1, 2, 3, 4, 5], [6, 7, 8, 9, 10], 2 / 252),
            ([1, 3, 5], [2, 4, 6], 14 / 20),  # U = 3 of a mean 4.5: 7 orders as far below, 7 above
            ([1, 4], [2, 3], 1.0),  # U at its mean
            ([1, 1, 1], [1, 1, 1], 1.0),  # all tied
        ]
        for a, b, p in cases:
            with self.subTest(a=a, b=b):
                self.assertAlmostEqual(against.u_test(a, b), p)
                self.assertAlmostEqual(against.u_test(b, a), p)

    def test_verdicts_by_range_overlap(self):
        now = {"A": {"time": [10, 11, 12]}, "B": {"time": [5, 6, 7]}, "C": {"time": [8, 9, 10]},
               "D": {"time": [1]}}
        then = {"A": {"time": [7, 8, 9.9]}, "B": {"time": [7.5, 9, 8]}, "C": {"time": [9.5, 7, 20]},
                "E": {"time": [2]}}
        verdicts = {row[0]: row[4] for row in against.compare(now, then)}
        self.assertEqual(verdicts, {"A": "dearer", "B": "cheaper", "C": "", "D": "new case", "E": "case gone"})

    def test_times_kept_by_default_other_figures_on_request(self):
        now = {"A": {"time": [1], "cpu": [1], "engine_cpu_ms": [2], "plain_us": [3], "cpu_ratio": [1.1],
                     "fps": [60], "thread_ms_per_frame": [4], "peak_resident_mib": [100]}}
        figures = [row[1] for row in against.compare(now, now)]
        self.assertEqual(figures, ["time", "engine_cpu_ms", "peak_resident_mib", "plain_us",
                                   "thread_ms_per_frame"])
        self.assertEqual(len(against.compare(now, now, all_figures=True)), 8)

    def test_table_prints_median_range_ratio_and_p(self):
        case = "BM_X/4/min_time:4.000/process_time/real_time"  # printed without the run options
        text = against.table(against.compare({case: {"time": [2, 1, 3]}}, {case: {"time": [4, 4, 5]}}))
        header, row = text.splitlines()
        self.assertEqual(header.split(), ["case", "figure", "now", "then", "now/then", "p"])
        self.assertEqual(row.split(), ["BM_X/4", "time", "2", "[1-3]", "4", "[4-5]", "0.5", "0.1", "cheaper"])


STAND_IN = """#!/bin/sh
# A stand-in bench: writes its case's figures where --benchmark_out says.
for a in "$@"; do
    case "$a" in --benchmark_out=*) out="${a#--benchmark_out=}" ;; esac
done
cat > "$out" <<EOF
%s
EOF
"""


class RunTest(unittest.TestCase):
    def make(self, folder, name, cases):
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name)
        with open(path, "w") as f:
            f.write(STAND_IN % json.dumps(google_json(cases)))
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)

    def test_two_builds_one_without_a_bench(self):
        with tempfile.TemporaryDirectory() as root:
            now, then = os.path.join(root, "now"), os.path.join(root, "then")
            self.make(now, "bench_quads", {"BM_Q/64": (30.0, {"engine_cpu_ms": 9.0}), "BM_Q/4": (2.0, {})})
            self.make(then, "bench_quads", {"BM_Q/64": (10.0, {"engine_cpu_ms": 3.0}), "BM_Old/1": (1.0, {})})
            self.make(now, "bench_new", {"BM_N/1": (1.0, {})})
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                code = against.main(["--now", now, "--then", then, "--label", "abc123", "--rounds", "2",
                                     "--json", os.path.join(root, "all.json")])
            self.assertEqual(code, 0)
            text = out.getvalue()
            self.assertIn("bench_new: not at abc123", text)
            rows = {tuple(line.split()[:2]): line for line in text.splitlines() if line.startswith("BM_")}
            self.assertIn("30 [30-30]", rows[("BM_Q/64", "time")])
            self.assertIn("dearer", rows[("BM_Q/64", "engine_cpu_ms")])
            self.assertIn("new case", rows[("BM_Q/4", "2")])
            self.assertIn("case gone", rows[("BM_Old/1", "-")])
            with open(os.path.join(root, "all.json")) as f:
                self.assertEqual(len(json.load(f)["bench_quads"]["then"]), 2)


if __name__ == "__main__":
    unittest.main()
