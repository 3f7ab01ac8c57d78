#!/usr/bin/env python3
"""Runs the benches of two builds by turns and prints each case's median and range, now against then.

    against.py --now build/bench --then build-against/<sha>/build/bench [--rounds 5] [--filter RE]
               [--label 58d2884] [--then-source build-against/<sha>] [--all-figures] [--json FILE]
               [bench ...] [-- benchmark flags]

Each bench runs once a round on either side, the two sides taking turns (the side that goes first
alternates), so that both meet the same load on a shared machine; a Google Benchmark program runs each case
once a run (--benchmark_repetitions=1). BENCH_CPUS=6,7 runs every program under taskset on those cores.
A figure is "dearer" when its lowest value now lies above its highest then (no overlap of the rounds'
ranges), "cheaper" the other way round; the p column is the two-sided Mann-Whitney U test's over the
rounds' values (it needs five rounds a side or more to say much). No figure is judged on fewer than three
rounds a side. A case that reports a ratio of its own (engine over its baseline, both timed by turns in the
same run: "cpu_ratio" and the like) is judged on its ratios, not on its times, which carry the machine's
load. With --then-source, a bench whose own files (its source and the files of bench/ and tests/ it
includes) differ between the two trees may run another workload: it is named not comparable and not judged.
A bench or a case that one side lacks is said so. Only the Python standard library is used.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# Figures kept by default: times and a bench's own ratios. Counts and rates (the inverse of the time) are
# left out unless --all-figures is given.
TIME_FIGURE = re.compile(r"(^time$|_ms$|_us$|_ms_per_frame$|_mib$)")

# A bench's own ratio: its engine side over its baseline, the two timed by turns in one run ("ratio",
# "cpu_ratio", "cpu_ratio_without_list", "load_over_lua51"). Higher is dearer, as with a time.
RATIO_FIGURE = re.compile(r"(^|_)ratio(_|$)|_over_")

# Fewer rounds a side than this give no verdict: one or two rounds of a shared machine say nothing.
MIN_ROUNDS = 3

# Fields of Google Benchmark's JSON that are not figures.
NOT_FIGURES = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
    "aggregate_unit", "error_occurred", "error_message", "label",
}

# Programs of their own, not Google Benchmark's: their cases (the arguments of a run) and a parser of
# their output into figures; a figure that is a dict is a case of its own under the run's case.
def _key_values(text):
    """'cpu_ms_per_frame 1.5 thread_ms_per_frame 2 ...' lines -> {name: value}."""
    figures = {}
    for line in text.splitlines():
        for name, value in re.findall(r"([a-z_]+) (-?[0-9]+(?:\.[0-9]+)?)", line):
            figures[name] = float(value)
    return figures


# A row of the memory bench's table of owners: name, MiB at the peak, its own peak (not for the sums), at
# the end.
_OWNER_ROW = re.compile(r"^\[ FIGURES  \] (\S.*?)\s+(-?[0-9.]+)\s+(?:(-?[0-9.]+)\s+)?(-?[0-9.]+)\s*$")


def _peak_memory(text):
    """The peak, and each row of the table of who held the memory as a case of its own (a dict)."""
    m = re.search(r"peak resident memory ([0-9.]+) MiB", text)
    figures = {"peak_resident_mib": float(m.group(1))} if m else {}
    lines = text.splitlines()
    start = next((i for i, line in enumerate(lines) if "memory by owner, MiB" in line), len(lines))
    for line in lines[start + 1:]:
        row = _OWNER_ROW.match(line)
        if not row:
            break
        owner, at_peak, own_peak, at_end = row.groups()
        figures[owner] = {"at_peak_mib": float(at_peak), "at_end_mib": float(at_end)}
        if own_peak is not None:
            figures[owner]["own_peak_mib"] = float(own_peak)
    return figures


PROGRAMS = {
    "bench_particles": {
        "cases": {f"engine/{n}": ["--engine", str(n)] for n in (5000, 20000, 100000)},
        "parse": _key_values,
    },
    "bench_play_memory": {"cases": {"play": []}, "parse": _peak_memory},
}


def median(values):
    s = sorted(values)
    n = len(s)
    if n == 0:
        return None
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2.0


def u_test(a, b):
    """Two-sided p-value of the Mann-Whitney U test of samples a and b (exact, ties shared by halves)."""
    n, m = len(a), len(b)
    if n == 0 or m == 0:
        return None
    # U counts the pairs in which a's value is the larger, a tie counting a half: in halves, an integer.
    u2 = sum(2 if x > y else 1 if x == y else 0 for x in a for y in b)
    # The distribution of U under the null hypothesis (every order of the n + m values alike), without
    # ties: counts[k] = the number of orders with U = k, by the usual recurrence over the largest value.
    counts = {(0, 0): [1]}

    def dist(i, j):
        if (i, j) in counts:
            return counts[(i, j)]
        out = [0] * (i * j + 1)
        if i > 0:  # the largest value is a's: it beats all j of b's
            for k, c in enumerate(dist(i - 1, j)):
                out[k + j] += c
        if j > 0:
            for k, c in enumerate(dist(i, j - 1)):
                out[k] += c
        counts[(i, j)] = out
        return out

    d = dist(n, m)
    total = sum(d)
    mean2 = n * m  # the mean of U, in halves
    far = abs(u2 - mean2)
    # Orders whose U lies at least as far from the mean as the one seen, on either side.
    tail = sum(c for k, c in enumerate(d) if abs(2 * k - mean2) >= far)
    return min(1.0, tail / total)


def google_figures(path):
    """{case: {figure: value}} from a Google Benchmark JSON file; cases that failed are left out."""
    with open(path) as f:
        data = json.load(f)
    out, medians = {}, {}
    for b in data.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        # A case that repeats itself and reports its aggregates only gives its median.
        kind = b.get("run_type", "iteration")
        if kind == "aggregate" and b.get("aggregate_name") == "median":
            into = medians
        elif kind == "iteration":
            into = out
        else:
            continue
        figures = {"time": float(b["real_time"]), "cpu": float(b["cpu_time"])}
        for k, v in b.items():
            if k not in NOT_FIGURES and isinstance(v, (int, float)):
                figures[k] = float(v)
        into[b.get("run_name", b["name"])] = figures
    for case, figures in medians.items():
        out.setdefault(case, figures)
    return out


def gather(rounds):
    """[{case: {figure: value}}, ...] from each round -> {case: {figure: [values]}}."""
    out = {}
    for r in rounds:
        for case, figures in r.items():
            for name, value in figures.items():
                out.setdefault(case, {}).setdefault(name, []).append(value)
    return out


def _figure_order(figure):
    """Times first, then the bench's own ratios beside them, then the rest."""
    return (figure != "time", not RATIO_FIGURE.search(figure), figure)


def judged_by(now_figures, then_figures):
    """The ratio a case is judged on: cpu_ratio where both sides have it, else the first ratio both have."""
    ratios = sorted(f for f in set(now_figures) & set(then_figures) if RATIO_FIGURE.search(f))
    return "cpu_ratio" if "cpu_ratio" in ratios else (ratios[0] if ratios else None)


def compare(now, then, all_figures=False, comparable=True):
    """Rows of (case, figure, now values, then values, verdict) from two gathered sides. A case with a
    ratio of its own has its other figures referred to that ratio; no verdict on fewer than MIN_ROUNDS
    values a side, nor at all when the two sides may not run the same workload (comparable false)."""
    rows = []
    for case in sorted(set(now) | set(then)):
        if case not in then:
            rows.append((case, "", now[case].get("time", []), [], "new case"))
            continue
        if case not in now:
            rows.append((case, "", [], then[case].get("time", []), "case gone"))
            continue
        judge = judged_by(now[case], then[case])
        for figure in sorted(set(now[case]) | set(then[case]), key=_figure_order):
            if not all_figures and not TIME_FIGURE.search(figure) and not RATIO_FIGURE.search(figure):
                continue
            a, b = now[case].get(figure, []), then[case].get(figure, [])
            if not a or not b:
                verdict = "now only" if a else "then only"
            elif not comparable:
                verdict = ""
            elif min(len(a), len(b)) < MIN_ROUNDS:
                verdict = "few rounds"
            elif judge and not RATIO_FIGURE.search(figure):
                verdict = f"see {judge}"
            elif min(a) > max(b):
                verdict = "dearer"
            elif max(a) < min(b):
                verdict = "cheaper"
            else:
                verdict = ""
            rows.append((case, figure, a, b, verdict))
    return rows


def _num(v):
    if v is None:
        return "-"
    return f"{v:.4g}" if abs(v) < 1e5 else f"{v:.0f}"


def _range(values):
    if not values:
        return "-"
    return f"{_num(median(values))} [{_num(min(values))}-{_num(max(values))}]"


# The run options Google Benchmark adds to a case's name, left out of the table.
RUN_OPTIONS = re.compile(r"/(min_time|min_warmup_time|iterations|repeats|threads):[^/]*|/(process_time|real_time|manual_time)")


def table(rows):
    """The rows as text: median [lowest-highest] of each side, now / then of the medians, the U test's p."""
    head = ("case", "figure", "now", "then", "now/then", "p", "")
    lines = [head]
    for case, figure, a, b, verdict in rows:
        ratio = median(a) / median(b) if a and b and median(b) else None
        p = u_test(a, b) if a and b else None
        lines.append((RUN_OPTIONS.sub("", case), figure, _range(a), _range(b), _num(ratio), _num(p), verdict))
    widths = [max(len(line[i]) for line in lines) for i in range(len(head))]
    return "\n".join("  ".join(c.ljust(w) for c, w in zip(line, widths)).rstrip() for line in lines)


# A bench's workload is its own source and the files of bench/ and tests/ it includes (at any depth), and
# bench_main.cpp for a Google Benchmark program; the engine's code under src/ is what is measured. The
# folders are the benches' include folders (bench/CMakeLists.txt) but src/.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
INCLUDE_FOLDERS = ("bench", "tests", "tests/playthrough")


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def workload_files(root, name):
    """The files of the tree at root that make a bench's workload, as paths within the tree."""
    todo = [f"bench/{name}.cpp"] + ([] if name in PROGRAMS else ["bench/bench_main.cpp"])
    seen = []
    while todo:
        path = todo.pop(0)
        if path in seen:
            continue
        seen.append(path)
        text = _read(os.path.join(root, path))
        for include in INCLUDE.findall(text.decode("utf-8", "replace")) if text else []:
            for folder in (os.path.dirname(path),) + INCLUDE_FOLDERS:
                candidate = os.path.normpath(os.path.join(folder, include))
                if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
                    todo.append(candidate)
                    break
    return seen


def workload_differs(now_root, then_root, name):
    """(files compared, files that differ) of a bench's workload between two source trees."""
    files = sorted(set(workload_files(now_root, name)) | set(workload_files(then_root, name)))
    return files, [f for f in files if _read(os.path.join(now_root, f)) != _read(os.path.join(then_root, f))]


def programs_in(folder):
    if not os.path.isdir(folder):
        return set()
    return {n for n in os.listdir(folder)
            if n.startswith("bench_") and os.access(os.path.join(folder, n), os.X_OK)
            and os.path.isfile(os.path.join(folder, n))}


def run_once(program, args, cpus):
    command = (["taskset", "-c", cpus] if cpus else []) + [program] + args
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.returncode, done.stdout


def run_side(folder, name, filter_re, extra, cpus, scratch):
    """One run of a bench: {case: {figure: value}}, or a string saying why there are no figures."""
    program = os.path.join(folder, name)
    if name in PROGRAMS:
        spec = PROGRAMS[name]
        out = {}
        for case, args in spec["cases"].items():
            if filter_re and not re.search(filter_re, f"{name}/{case}"):
                continue
            code, text = run_once(program, args, cpus)
            figures = spec["parse"](text)
            for part, value in list(figures.items()):
                if isinstance(value, dict):
                    out[f"{case}/{part}"] = figures.pop(part)
            if figures:
                out[case] = figures
        return out or "no figures"
    result = os.path.join(scratch, "run.json")
    if os.path.exists(result):
        os.remove(result)
    args = ["--benchmark_repetitions=1", "--benchmark_report_aggregates_only=false",
            f"--benchmark_out={result}", "--benchmark_out_format=json"]
    if filter_re:
        args.append(f"--benchmark_filter={filter_re}")
    code, text = run_once(program, args + extra, cpus)
    try:
        figures = google_figures(result)
    except (OSError, ValueError, KeyError):
        figures = {}
    if not figures:
        last = text.strip().splitlines()[-1:] or [""]
        return f"no figures (exit {code}): {last[0][:100]}"
    return figures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--now", required=True, help="folder of the current build's bench programs")
    parser.add_argument("--then", required=True, help="folder of the earlier build's bench programs")
    parser.add_argument("--label", default="then", help="name of the earlier build in messages")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--filter", default="", help="regular expression over the case names")
    parser.add_argument("--all-figures", action="store_true",
                        help="counts and rates too, not only times and the benches' own ratios")
    parser.add_argument("--then-source", help="the earlier build's source tree: benches whose own files "
                        "differ from the current tree's are named not comparable")
    parser.add_argument("--now-source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the current build's source tree (this script's by default)")
    parser.add_argument("--json", help="write every round's figures here")
    parser.add_argument("benches", nargs="*", help="bench programs (all by default)")
    ours, _, extra = _split(argv)
    opts = parser.parse_args(ours)
    cpus = os.environ.get("BENCH_CPUS", "")

    now_set, then_set = programs_in(opts.now), programs_in(opts.then)
    names = opts.benches or sorted(now_set | then_set)
    report = {}
    not_comparable = []
    if opts.rounds < MIN_ROUNDS:
        print(f"{opts.rounds} round{'' if opts.rounds == 1 else 's'} a side: no verdicts below {MIN_ROUNDS}",
              flush=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name in names:
            if name not in now_set:
                print(f"== {name}: not built now", flush=True)
                continue
            if name not in then_set:
                print(f"== {name}: not at {opts.label} (no such bench then)", flush=True)
                continue
            sides = {"now": [], "then": []}
            failed = {}
            for r in range(opts.rounds):
                # The side that goes first alternates, so that neither always meets a warmer machine.
                order = ("now", "then") if r % 2 == 0 else ("then", "now")
                for side in order:
                    got = run_side(opts.now if side == "now" else opts.then, name, opts.filter, extra,
                                   cpus, scratch)
                    if isinstance(got, str):
                        failed[side] = got
                    else:
                        sides[side].append(got)
                print(f"   {name}: round {r + 1} of {opts.rounds}", file=sys.stderr, flush=True)
            print(f"== {name} (now against {opts.label}, {opts.rounds} rounds)")
            differ = []
            if opts.then_source:
                files, differ = workload_differs(opts.now_source, opts.then_source, name)
                if differ:
                    not_comparable.append(name)
                    print(f"   not comparable, no verdicts: {', '.join(differ)} differ at {opts.label} "
                          f"(of {', '.join(files)}: the bench's source and what it includes from bench/ "
                          "and tests/), so the two sides may not run the same workload")
                else:
                    print(f"   the same at {opts.label}: {', '.join(files)}")
            for side, why in failed.items():
                print(f"   {side}: {why}")
            now, then = gather(sides["now"]), gather(sides["then"])
            report[name] = {"now": sides["now"], "then": sides["then"], "differ": differ}
            if now or then:
                rows = compare(now, then, opts.all_figures, comparable=not differ)
                print(table(rows), flush=True)
                if any(verdict.startswith("see ") for *_, verdict in rows):
                    print("   a case with a ratio of its own is judged on it: its times carry the machine's "
                          "load too", flush=True)
    if not_comparable:
        print(f"not comparable (their own files differ at {opts.label}): {', '.join(not_comparable)}")
    if opts.json:
        with open(opts.json, "w") as f:
            json.dump(report, f, indent=1)
    return 0


def _split(argv):
    if "--" in argv:
        i = argv.index("--")
        return argv[:i], "--", argv[i + 1:]
    return argv, "", []


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
