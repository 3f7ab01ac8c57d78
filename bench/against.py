#!/usr/bin/env python3
"""Runs the benches of two builds by turns and prints each case's median and range, now against then.

    against.py --now build/bench --then build-against/<sha>/build/bench [--rounds 5] [--filter RE]
               [--label 58d2884] [--all-figures] [--json FILE] [bench ...] [-- benchmark flags]

Each bench runs once a round on either side, the two sides taking turns (the side that goes first
alternates), so that both meet the same load on a shared machine; a Google Benchmark program runs each case
once a run (--benchmark_repetitions=1). BENCH_CPUS=6,7 runs every program under taskset on those cores.
A figure is "dearer" when its lowest value now lies above its highest then (no overlap of the rounds'
ranges), "cheaper" the other way round; the p column is the two-sided Mann-Whitney U test's over the
rounds' values (it needs five rounds a side or more to say much). A bench or a case that one side lacks is
said so. Only the Python standard library is used.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# Figures kept by default: times. Counts, ratios within one side and rates (the inverse of the time) are
# left out unless --all-figures is given.
TIME_FIGURE = re.compile(r"(^time$|_ms$|_us$|_ms_per_frame$|_mib$)")

# Fields of Google Benchmark's JSON that are not figures.
NOT_FIGURES = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
    "aggregate_unit", "error_occurred", "error_message", "label",
}

# Programs of their own, not Google Benchmark's: their cases (the arguments of a run) and a parser of
# their output into figures.
def _key_values(text):
    """'cpu_ms_per_frame 1.5 thread_ms_per_frame 2 ...' lines -> {name: value}."""
    figures = {}
    for line in text.splitlines():
        for name, value in re.findall(r"([a-z_]+) (-?[0-9]+(?:\.[0-9]+)?)", line):
            figures[name] = float(value)
    return figures


def _peak_memory(text):
    m = re.search(r"peak resident memory ([0-9.]+) MiB", text)
    return {"peak_resident_mib": float(m.group(1))} if m else {}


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


def compare(now, then, all_figures=False):
    """Rows of (case, figure, now values, then values, verdict) from two gathered sides."""
    rows = []
    for case in sorted(set(now) | set(then)):
        if case not in then:
            rows.append((case, "", now[case].get("time", []), [], "new case"))
            continue
        if case not in now:
            rows.append((case, "", [], then[case].get("time", []), "case gone"))
            continue
        for figure in sorted(set(now[case]) | set(then[case]), key=lambda f: (f != "time", f)):
            if not all_figures and not TIME_FIGURE.search(figure):
                continue
            a, b = now[case].get(figure, []), then[case].get(figure, [])
            if not a or not b:
                verdict = "now only" if a else "then only"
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
    parser.add_argument("--all-figures", action="store_true", help="counts and ratios too, not only times")
    parser.add_argument("--json", help="write every round's figures here")
    parser.add_argument("benches", nargs="*", help="bench programs (all by default)")
    ours, _, extra = _split(argv)
    opts = parser.parse_args(ours)
    cpus = os.environ.get("BENCH_CPUS", "")

    now_set, then_set = programs_in(opts.now), programs_in(opts.then)
    names = opts.benches or sorted(now_set | then_set)
    report = {}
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
            for side, why in failed.items():
                print(f"   {side}: {why}")
            now, then = gather(sides["now"]), gather(sides["then"])
            report[name] = {"now": sides["now"], "then": sides["then"]}
            if now or then:
                print(table(compare(now, then, opts.all_figures)), flush=True)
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
