"""The bench comparison's logic: figures read from Google Benchmark's JSON and from the programs of their
own, the table of medians and ranges, the verdicts (on a bench's own ratios where it has them, none on too
few rounds), the U test, the files that make a bench's workload, and runs over two folders of stand-in
programs, one of which lacks a bench and one whose workload differs."""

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

    def test_memory_table_of_owners_kept_as_cases(self):
        memory = "\n".join([
            "[ FIGURES  ] peak resident memory 180 MiB (1.34x the peer's 134 MiB; aim 1.5x), now 150 MiB",
            "[ FIGURES  ] memory by owner, MiB                   at peak  own peak    at end",
            "[ FIGURES  ] textures                                  40.5      52.0      12.0",
            "[ FIGURES  ] texture copies                             0.0       1.5       0.0",
            "[ FIGURES  ] counted                                   41.0                12.5",
            "[ FIGURES  ] not counted (driver, heap, stacks)        90.2                80.0",
            "[ FIGURES  ] textures at the highest resident size (180.0 MiB, after x): 40.5 MiB listed",
            "[ FIGURES  ]   pictures/rooms                                        30.0 MiB   12",
        ])
        got = against.PROGRAMS["bench_play_memory"]["parse"](memory)
        self.assertEqual(got, {
            "peak_resident_mib": 180.0,
            "textures": {"at_peak_mib": 40.5, "own_peak_mib": 52.0, "at_end_mib": 12.0},
            "texture copies": {"at_peak_mib": 0.0, "own_peak_mib": 1.5, "at_end_mib": 0.0},
            "counted": {"at_peak_mib": 41.0, "at_end_mib": 12.5},
            "not counted (driver, heap, stacks)": {"at_peak_mib": 90.2, "at_end_mib": 80.0},
        })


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
        self.assertEqual(figures, ["time", "cpu_ratio", "engine_cpu_ms", "peak_resident_mib", "plain_us",
                                   "thread_ms_per_frame"])
        self.assertEqual(len(against.compare(now, now, all_figures=True)), 8)

    def test_case_with_a_ratio_of_its_own_judged_on_it(self):
        # Times apart (the machine was busier now) while the engine over its baseline fell.
        now = {"A": {"time": [20, 21, 22], "ratio": [1.0, 1.1, 1.2], "cpu_ratio": [0.81, 0.88, 0.91],
                     "engine_us": [9, 9, 9]},
               "B": {"time": [5, 6, 7], "load_over_lua51": [1.5, 1.6, 1.7]},
               "C": {"time": [5, 6, 7], "cpu_ratio": [2, 2, 2]}}
        then = {"A": {"time": [10, 11, 12], "ratio": [1.0, 1.05, 1.1], "cpu_ratio": [0.98, 1.0, 1.02],
                      "engine_us": [5, 5, 5]},
                "B": {"time": [7.5, 8, 9], "load_over_lua51": [1.0, 1.1, 1.2]},
                "C": {"time": [7.5, 8, 9]}}
        verdicts = {row[:2]: row[4] for row in against.compare(now, then)}
        self.assertEqual(verdicts, {
            ("A", "time"): "see cpu_ratio", ("A", "cpu_ratio"): "cheaper", ("A", "ratio"): "",
            ("A", "engine_us"): "see cpu_ratio",
            ("B", "time"): "see load_over_lua51", ("B", "load_over_lua51"): "dearer",
            # A ratio only one side has judges nothing.
            ("C", "time"): "cheaper", ("C", "cpu_ratio"): "now only"})

    def test_no_verdict_below_three_rounds_a_side(self):
        cases = [(1, 1, "few rounds", "few rounds"), (2, 5, "few rounds", "few rounds"),
                 (5, 2, "few rounds", "few rounds"), (3, 3, "see cpu_ratio", "dearer")]
        for n_now, n_then, time, ratio in cases:
            with self.subTest(now=n_now, then=n_then):
                now = {"A": {"time": [10.0 + i for i in range(n_now)], "cpu_ratio": [2.0] * n_now}}
                then = {"A": {"time": [1.0 + i for i in range(n_then)], "cpu_ratio": [1.0] * n_then}}
                self.assertEqual({row[1]: row[4] for row in against.compare(now, then)},
                                 {"time": time, "cpu_ratio": ratio})

    def test_not_comparable_sides_get_no_verdict(self):
        now, then = {"A": {"time": [10, 11, 12]}, "D": {"time": [1]}}, {"A": {"time": [1, 2, 3]}}
        self.assertEqual([row[4] for row in against.compare(now, then, comparable=False)], ["", "new case"])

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


def stand_in(folder, name, cases):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(STAND_IN % json.dumps(google_json(cases)))
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class RunTest(unittest.TestCase):

    def test_two_builds_one_without_a_bench(self):
        with tempfile.TemporaryDirectory() as root:
            now, then = os.path.join(root, "now"), os.path.join(root, "then")
            stand_in(now, "bench_quads", {"BM_Q/64": (30.0, {"engine_cpu_ms": 9.0}), "BM_Q/4": (2.0, {})})
            stand_in(then, "bench_quads", {"BM_Q/64": (10.0, {"engine_cpu_ms": 3.0}), "BM_Old/1": (1.0, {})})
            stand_in(now, "bench_new", {"BM_N/1": (1.0, {})})
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                code = against.main(["--now", now, "--then", then, "--label", "abc123", "--rounds", "3",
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
                self.assertEqual(len(json.load(f)["bench_quads"]["then"]), 3)

    def test_one_round_a_side_judges_nothing(self):
        with tempfile.TemporaryDirectory() as root:
            now, then = os.path.join(root, "now"), os.path.join(root, "then")
            stand_in(now, "bench_quads", {"BM_Q/64": (30.0, {})})
            stand_in(then, "bench_quads", {"BM_Q/64": (10.0, {})})
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                against.main(["--now", now, "--then", then, "--rounds", "1"])
            text = out.getvalue()
            self.assertIn("1 round a side: no verdicts below 3", text)
            row = next(line for line in text.splitlines() if line.startswith("BM_Q/64"))
            self.assertTrue(row.endswith("few rounds"), row)

    def test_memory_bench_compared_with_its_table_of_owners(self):
        with tempfile.TemporaryDirectory() as root:
            for side, textures in (("now", 60.0), ("then", 40.0)):
                program = os.path.join(root, side, "bench_play_memory")
                write(root, {os.path.join(side, "bench_play_memory"): MEMORY_STAND_IN % textures})
                os.chmod(program, os.stat(program).st_mode | stat.S_IXUSR)
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                against.main(["--now", os.path.join(root, "now"), "--then", os.path.join(root, "then"),
                              "--rounds", "3"])
            rows = [line.split() for line in out.getvalue().splitlines() if line.startswith("play")]
            self.assertEqual([row[:2] + row[-1:] for row in rows],
                             [["play", "peak_resident_mib", "1"],
                              ["play/textures", "at_end_mib", "1"],
                              ["play/textures", "at_peak_mib", "dearer"],
                              ["play/textures", "own_peak_mib", "1"]])


MEMORY_STAND_IN = """#!/bin/sh
echo "[ FIGURES  ] peak resident memory 180 MiB (1.34x the peer's 134 MiB; aim 1.5x), now 150 MiB"
echo "[ FIGURES  ] memory by owner, MiB    at peak  own peak    at end"
echo "[ FIGURES  ] textures                   %.1f      70.0      12.0"
"""


def write(root, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as f:
            f.write(text)


# A bench's source tree: the bench, what it includes from bench/ and tests/, and engine code it measures.
TREE = {
    "bench/bench_quads.cpp": '#include "bench_support.h"\n#include "app/fixture.h"\n'
                             '#include "graphics/quads.h"\n',
    "bench/bench_support.h": "// timing\n",
    "bench/bench_main.cpp": "// main\n",
    "bench/bench_plain.cpp": "// plain\n",
    "bench/bench_particles.cpp": "// particles\n",
    "tests/app/fixture.h": '#include "harness.h"\n',
    "tests/app/harness.h": "// steps\n",
    "src/graphics/quads.h": "// engine\n",
}


class WorkloadTest(unittest.TestCase):
    def test_files_of_a_bench_are_its_source_and_what_it_includes_outside_the_engine(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, TREE)
            self.assertEqual(against.workload_files(root, "bench_quads"),
                             ["bench/bench_quads.cpp", "bench/bench_main.cpp", "bench/bench_support.h",
                              "tests/app/fixture.h", "tests/app/harness.h"])
            # A program of its own has no Google Benchmark main.
            self.assertEqual(against.workload_files(root, "bench_particles"), ["bench/bench_particles.cpp"])

    def test_a_change_to_the_engine_leaves_a_bench_comparable_one_to_its_workload_does_not(self):
        cases = [
            ("src/graphics/quads.h", []),
            ("tests/app/harness.h", ["tests/app/harness.h"]),
            ("bench/bench_quads.cpp", ["bench/bench_quads.cpp"]),
        ]
        for changed, differ in cases:
            with self.subTest(changed), tempfile.TemporaryDirectory() as root:
                now, then = os.path.join(root, "now"), os.path.join(root, "then")
                write(now, TREE)
                write(then, dict(TREE, **{changed: TREE[changed] + "// more\n"}))
                files, got = against.workload_differs(now, then, "bench_quads")
                self.assertEqual(got, differ)
                self.assertEqual(len(files), 5)
        with tempfile.TemporaryDirectory() as root:
            # A file the bench includes at one side only differs too.
            now, then = os.path.join(root, "now"), os.path.join(root, "then")
            write(now, dict(TREE, **{"bench/bench_plain.cpp": '#include "bench_support.h"\n'}))
            write(then, TREE)
            self.assertEqual(against.workload_differs(now, then, "bench_plain")[1], ["bench/bench_plain.cpp"])

    def test_run_names_a_bench_whose_workload_differs_and_judges_it_not(self):
        with tempfile.TemporaryDirectory() as root:
            now, then = os.path.join(root, "now"), os.path.join(root, "then")
            write(os.path.join(root, "now_src"), TREE)
            write(os.path.join(root, "then_src"), dict(TREE, **{"tests/app/harness.h": "// other steps\n"}))
            for bench in ("bench_quads", "bench_plain"):
                stand_in(now, bench, {"BM_Q/64": (30.0, {})})
                stand_in(then, bench, {"BM_Q/64": (10.0, {})})
            out = io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
                against.main(["--now", now, "--then", then, "--label", "abc123", "--rounds", "3",
                              "--now-source", os.path.join(root, "now_src"),
                              "--then-source", os.path.join(root, "then_src")])
            text = out.getvalue()
            quads = text[text.index("== bench_quads"):]
            plain = text[text.index("== bench_plain"):text.index("== bench_quads")]
            self.assertIn("not comparable, no verdicts: tests/app/harness.h differ at abc123", quads)
            self.assertNotIn("dearer", quads)
            self.assertIn("the same at abc123: bench/bench_main.cpp, bench/bench_plain.cpp", plain)
            self.assertIn("dearer", plain)
            self.assertEqual(text.splitlines()[-1],
                             "not comparable (their own files differ at abc123): bench_quads")


if __name__ == "__main__":
    unittest.main()
