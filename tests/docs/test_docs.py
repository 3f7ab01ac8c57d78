"""The README and the pages under docs/ show only commands that run: every program of this repository they
name is one the build makes or a script that is there, every ./dev call is one ./dev's usage allows, every
flag is one its own program reads, every environment variable is one the code reads, every console command
is one the game registers, every path into the repository exists and every link between the pages leads to
a file and a heading. The commands that run in seconds (the build's tools) are run, and must succeed.
Given --build=FOLDER, the build the pages' "build/" stands for; else build/ beside the sources."""

import glob
import os
import re
import shlex
import subprocess
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = next((a.split("=", 1)[1] for a in sys.argv if a.startswith("--build=")), None)

# Programs from elsewhere that the pages may start a command with.
OUTSIDE_PROGRAMS = {"xvfb-run", "cmake", "ctest", "env", "taskset", "python3", "git", "sudo", "apt-get",
                    "ninja", "convert", "magick", "sox", "ffmpeg", "gdb", "zenity", "for", "do", "done",
                    "then", "fi", "if", "export", "cd", "ls", "cat", "mkdir", "rm", "love", "time"}
# Their options that take a value, so the value is not read as the program to run.
WRAPPER_VALUE_OPTIONS = {"xvfb-run": {"-s", "--server-args", "-n", "--server-num", "-e", "--error-file"},
                         "taskset": {"-c", "--cpu-list"}}
WRAPPERS = {"xvfb-run", "env", "taskset", "sudo", "time", "do", "then"}
# GoogleTest's and Google Benchmark's own flags, which the test and bench programs take.
GTEST_FLAGS = {"--gtest_filter", "--gtest_brief", "--gtest_repeat", "--gtest_list_tests", "--gtest_shuffle",
               "--gtest_also_run_disabled_tests", "--gtest_break_on_failure", "--gtest_output"}
BENCHMARK_FLAGS = {"--benchmark_filter", "--benchmark_repetitions", "--benchmark_enable_random_interleaving",
                   "--benchmark_min_time", "--benchmark_format", "--benchmark_out", "--benchmark_out_format",
                   "--benchmark_list_tests", "--benchmark_report_aggregates_only",
                   "--benchmark_display_aggregates_only", "--benchmark_counters_tabular"}
# Where the repository's own code lives: a flag or variable must be read somewhere in it.
CODE_FOLDERS = ["src", "tests", "bench", "tools", "cmake", "content/scripts", "content/lettering"]
CODE_FILES = ["dev", ".ci/run", "CMakeLists.txt"]
CODE_SUFFIXES = (".cpp", ".h", ".py", ".lua", ".sh", ".cmake", "CMakeLists.txt")
BUILD_ROOTS = ("build/", "build-asan/", "build-tsan/")
# The programs that run in seconds: the check runs each command of theirs a page shows.
QUICK_PROGRAMS = ("build/tools/",)
QUICK_TIMEOUT = 30
REPO_ROOTS = ("src/", "tests/", "tools/", "bench/", "cmake/", "content/", "docs/", ".ci/")
# Environment variables of the system and its libraries rather than of this code.
OUTSIDE_VARIABLES = {"LP_NUM_THREADS", "XDG_DATA_HOME", "HOME", "DISPLAY", "PATH", "CCACHE_DIR",
                     "CCACHE_BASEDIR", "CI"}


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class Repository:
    """What the checks look up: the build's targets, ./dev's calls, the code's text."""

    def __init__(self, root):
        self.root = root
        self.targets = set()
        cmake_files = [os.path.join(root, "CMakeLists.txt")] + glob.glob(os.path.join(root, "cmake", "*.cmake"))
        for folder in ("src", "tests", "tools", "bench", "content"):
            cmake_files += glob.glob(os.path.join(root, folder, "**", "CMakeLists.txt"), recursive=True)
        for cmake in cmake_files:
            for m in re.finditer(r"\b(?:add_executable|add_custom_target|add_library|engine_test|engine_bench)"
                                 r"\(\s*([A-Za-z0-9_]+)", read(cmake)):
                self.targets.add(m.group(1))
        # Where each program's own code lies: the folder of the CMakeLists that makes it, or the folder it
        # names (engine_test); the game's is src/.
        self.program_folders = {}
        for cmake in cmake_files:
            folder = os.path.relpath(os.path.dirname(cmake), root)
            for m in re.finditer(r"^[ \t]*(add_executable|engine_test|engine_bench)\(\s*([A-Za-z0-9_]+)\s+(\S+)",
                                 read(cmake), re.M):
                kind, name, first = m.groups()
                if kind == "engine_test" and not first.startswith(("$", "FILES")):
                    self.program_folders[name] = first
                elif folder != ".":
                    self.program_folders.setdefault(name, folder)
                else:
                    self.program_folders.setdefault(name, "src")
        dev = read(os.path.join(root, "dev"))
        case = dev[dev.rindex('case "${1:-}" in'):]
        self.dev_calls = set(re.findall(r"^\s+([a-z]+)\)", case, re.M))
        # What each call takes, from ./dev's usage line: "test [--no-deps]" a call and its optional groups.
        usage = re.search(r"usage: \./dev ([^\"]*)\"", case).group(1)
        self.dev_usage = {}
        for call in usage.split("|"):
            name, _, rest = call.partition(" ")
            self.dev_usage[name] = [group.split() for group in re.findall(r"\[([^\]]*)\]", rest)]
        self.dev_case = case
        self.dev_text = dev + read(os.path.join(root, "bench", "against.py"))
        self._code = {}
        self._joined = {}
        self.build = BUILD if BUILD else os.path.join(root, "build")

    def folder_text(self, folder):
        """The text of the code under one folder (or of one file), read once."""
        if folder not in self._code:
            parts = []
            full = os.path.join(self.root, folder)
            paths = [full] if os.path.isfile(full) else \
                glob.glob(os.path.join(full, "**", "*"), recursive=True)
            for path in paths:
                # This test names made-up programs and flags on purpose.
                if path.endswith(CODE_SUFFIXES + tuple(CODE_FILES)) and os.path.isfile(path) and \
                        os.path.dirname(path) != os.path.dirname(os.path.abspath(__file__)):
                    parts.append(read(path))
            self._code[folder] = "\n".join(parts)
        return self._code[folder]

    def code(self, folders):
        """The text of the code under the folders and of the top-level code files."""
        key = tuple(folders)
        if key not in self._joined:
            self._joined[key] = "\n".join(self.folder_text(f) for f in list(folders) + CODE_FILES)
        return self._joined[key]

    def has_word(self, word, folders):
        """The word (a name, a --flag) whole somewhere in the code under the folders."""
        text = self.code(folders)
        start = text.find(word)
        while start >= 0:
            before = text[start - 1:start] if start else " "
            after = text[start + len(word):start + len(word) + 1]
            if not (before.isalnum() or before == "_") and not (after.isalnum() or after in "_-"):
                return True
            start = text.find(word, start + 1)
        return False

    def has_flag(self, flag, folder):
        """The flag whole somewhere in the program's own code (not in ./dev nor the build files)."""
        text = self.folder_text(folder)
        return any(not (text[m.start() - 1:m.start()].isalnum() or text[m.start() - 1:m.start()] in "_-")
                   for m in re.finditer(re.escape(flag) + r"(?![\w-])", text))

    def exists(self, path):
        path = path.rstrip("/")
        return bool(glob.glob(os.path.join(self.root, path))) if "*" in path else \
            os.path.exists(os.path.join(self.root, path))


def code_spans(text):
    """(kind, text) of every fenced block's lines, indented block's lines and inline code span.
    kind: "block" (a fenced block marked sh or bash, or unmarked), "indented", "inline"; blocks marked
    otherwise (text, lua, ini) are left out."""
    spans = []
    lines = text.split("\n")
    i, previous_blank = 0, True
    prose = []
    while i < len(lines):
        line = lines[i]
        fence = re.match(r"^\s*```\s*(\w*)", line)
        if fence:
            language = fence.group(1)
            i += 1
            while i < len(lines) and not re.match(r"^\s*```", lines[i]):
                if language in ("", "sh", "bash", "console"):
                    spans.append(("block", lines[i]))
                i += 1
            i += 1
            previous_blank = False
            continue
        if line.startswith("    ") and previous_blank and line.strip():
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                if lines[i].strip():
                    spans.append(("indented", lines[i].strip()))
                i += 1
            previous_blank = True
            continue
        prose.append(line)
        previous_blank = not line.strip()
        i += 1
    for m in re.finditer(r"(`+)(.+?)\1", "\n".join(prose), re.S):
        spans.append(("inline", m.group(2).strip().replace("\n", " ")))
    return spans


def commands(snippet):
    """The simple commands of a shell line: lists of words, split at ; && || | and loop words."""
    try:
        lexer = shlex.shlex(snippet, posix=True, punctuation_chars=";&|")
        lexer.whitespace_split = True
        words = list(lexer)
    except ValueError:
        words = snippet.split()
    result, current = [], []
    for word in words:
        if word in (";", "&&", "||", "|", "&"):
            if current:
                result.append(current)
            current = []
        else:
            current.append(word)
    if current:
        result.append(current)
    return result


def is_build_program(word):
    """build/tests/test_soak is a program; build/content, build/tests/pictures/ and build/a/b.arc are not."""
    word = word[2:] if word.startswith("./") else word
    return word.startswith(BUILD_ROOTS) and word.count("/") >= 2 and not word.endswith("/") and \
        "." not in os.path.basename(word)


def is_repo_program(word):
    return word == "./dev" or is_build_program(word) or \
        (word.startswith(REPO_ROOTS) and word.endswith((".sh", ".py")))


class Checker:
    def __init__(self, repo):
        self.repo = repo

    def check_page(self, text, page_dir):
        problems = []
        for kind, snippet in code_spans(text):
            problems += self.check_snippet(kind, snippet)
        problems += self.check_links(text, page_dir)
        return problems

    def check_snippet(self, kind, snippet):
        problems = []
        # Variables set or read, anywhere in code: NAME=value, $NAME.
        for name in set(re.findall(r"(?<![\w$.-])([A-Z][A-Z0-9_]{2,})=", snippet)) | \
                set(re.findall(r"\$\{?([A-Z][A-Z0-9_]{2,})", snippet)):
            if name not in OUTSIDE_VARIABLES and not self.repo.has_word(name, CODE_FOLDERS):
                problems.append("environment variable %s is read nowhere in the code (in `%s`)" % (name, snippet))
        # Console commands: Name(...).
        call = re.match(r"^([A-Z][A-Za-z]+)\(", snippet)
        if kind == "inline" and call:
            name = call.group(1)
            code = self.repo.code(["src", "content/scripts"])
            registered = '"%s"' % name in code or "function %s(" % name in code
            if not registered:
                problems.append("console command %s is registered nowhere (in `%s`)" % (name, snippet))
        # Paths into the repository, and what the build makes that is no program.
        for word in re.findall(r"[\w./*<>-]+", snippet):
            if "<" in word or "..." in word:
                continue
            if word.startswith(REPO_ROOTS) and not self.repo.exists(word):
                problems.append("%s does not exist (in `%s`)" % (word, snippet))
            if word.startswith(BUILD_ROOTS) and not is_build_program(word):
                for name in word.strip("/").split("/")[1:]:
                    if name not in self.repo.targets and name not in self.repo.code(CODE_FOLDERS):
                        problems.append("the build makes no %s (in `%s`)" % (word, snippet))
        for words in commands(snippet):
            problems += self.check_command(kind, words, snippet)
        return problems

    def check_command(self, kind, words, snippet):
        problems = []
        i = 0
        while i < len(words):
            word = words[i]
            if re.match(r"^[A-Za-z_][A-Za-z0-9_]*=", word):
                i += 1
            elif word in WRAPPERS:
                i += 1
                while i < len(words) and words[i].startswith("-"):
                    i += 2 if words[i] in WRAPPER_VALUE_OPTIONS.get(word, ()) else 1
            elif word == "for":
                return problems  # for x in ...: the body is the next command
            else:
                break
        if i >= len(words):
            return problems
        program, args = words[i], words[i + 1:]
        if program == "./dev":
            return problems + self.check_dev(args, snippet)
        if is_repo_program(program):
            return problems + self.check_program(program, args, snippet)
        if program in self.repo.program_folders and args:
            # A program of the build by its bare name ("datacheck --strict"): its flags are its own.
            return problems + self.check_flags(program, self.repo.program_folders[program], args, snippet)
        if program == "cmake":
            return problems + self.check_cmake(args, snippet)
        if program == "ctest":
            return problems + self.check_ctest(args, snippet)
        if program == "python3" and args and is_repo_program(args[0]):
            return problems + self.check_program(args[0], args[1:], snippet)
        if kind == "block" and program not in OUTSIDE_PROGRAMS:
            problems.append("%s is no program of this repository nor a known one (in `%s`)" % (program, snippet))
        return problems

    def check_dev(self, args, snippet):
        if not args:
            return []
        if args[0] not in self.repo.dev_calls:
            return ["./dev has no call %s (in `%s`)" % (args[0], snippet)]
        # The call's optional groups in their order; a group's "..." hands the rest on (the comparison of
        # benches to bench/against.py). A page's own placeholder ("[seconds]", "<commit>") fills a value.
        rest, handed_on = list(args[1:]), False
        for group in self.repo.dev_usage.get(args[0], []):
            if not rest or handed_on:
                break
            taken = []
            for token in group:
                if token.endswith("..."):
                    handed_on = True
                    break
                word = rest[len(taken)] if len(taken) < len(rest) else None
                placeholder = word is not None and word.startswith(("<", "["))
                if token.startswith("-"):
                    matched = word == token
                else:
                    matched = word is not None and (placeholder or not word.startswith("-"))
                if not matched:
                    taken = None
                    break
                taken.append(word)
            if taken:
                rest = rest[len(taken):]
        if handed_on:
            flags = rest[:rest.index("--")] if "--" in rest else rest
            return ["./dev %s knows no flag %s (in `%s`)" % (args[0], flag, snippet)
                    for flag in (f.strip("[]") for f in flags) if flag.startswith("-") and
                    not re.search(re.escape(flag.split("=")[0]) + r"\b", self.repo.dev_text)]
        return ["./dev %s takes no %s (in `%s`)" % (args[0], word, snippet) for word in rest[:1]]

    def check_program(self, program, args, snippet):
        path = program[2:] if program.startswith("./") else program
        problems = []
        if "<" in path:
            return problems  # a pattern: build/tests/test_<subsystem>
        if path.startswith(("build/", "build-asan/", "build-tsan/")):
            parts = path.split("/")
            name = parts[-1]
            if name not in self.repo.targets:
                return ["%s: the build makes no program %s (in `%s`)" % (program, name, snippet)]
            folder = self.repo.program_folders.get(name, parts[1])
        else:
            if not self.repo.exists(path):
                return ["%s does not exist (in `%s`)" % (program, snippet)]
            folder = os.path.dirname(path)
        problems += self.check_flags(program, folder, args, snippet)
        if not problems and path.startswith(QUICK_PROGRAMS):
            problems += self.run(path, args, snippet)
        return problems

    def check_flags(self, program, folder, args, snippet):
        problems = []
        for arg in args:
            if arg == "--":
                break
            # A flag, long or short; a negative number is none.
            if not re.match(r"^--?[A-Za-z]", arg):
                continue
            flag = arg.split("=")[0]
            if flag.startswith("--gtest_"):
                known = flag in GTEST_FLAGS
            elif flag.startswith("--benchmark_"):
                known = flag in BENCHMARK_FLAGS
            else:
                known = self.repo.has_flag(flag, folder)
            if not known:
                problems.append("%s knows no flag %s (in `%s`)" % (program, flag, snippet))
        return problems

    def run(self, path, args, snippet):
        """A command of a quick program run as the page shows it, from the sources' folder: it must succeed."""
        if any(re.search(r"[<>\[\]*]", word) for word in args):
            return []  # a pattern, not a command
        build = self.repo.build
        where = lambda word: os.path.join(build, word[len("build/"):]) if word.startswith("build/") else word
        program = where(path)
        if not os.access(program, os.X_OK):
            return []  # not built here
        try:
            done = subprocess.run([program] + [where(a) for a in args], cwd=self.repo.root, capture_output=True,
                                  text=True, errors="replace", timeout=QUICK_TIMEOUT)
        except subprocess.TimeoutExpired:
            return ["`%s` ran over %d s" % (snippet, QUICK_TIMEOUT)]
        if done.returncode != 0:
            said = (done.stderr.strip() or done.stdout.strip()).split("\n")[-1:]
            return ["`%s` exits %d: %s" % (snippet, done.returncode, " ".join(said))]
        return []

    def check_cmake(self, args, snippet):
        problems = []
        for flag, value in zip(args, args[1:]):
            if flag == "--target" and value not in self.repo.targets:
                problems.append("the build has no target %s (in `%s`)" % (value, snippet))
        return problems

    def check_ctest(self, args, snippet):
        problems = []
        for flag, value in zip(args, args[1:]):
            if flag == "-R":
                program = re.match(r"\^?([A-Za-z0-9_]+)", value)
                if program and program.group(1) not in self.repo.targets:
                    problems.append("no test program %s (in `%s`)" % (program.group(1), snippet))
            if flag == "-L" and "LABELS " + value not in self.repo.code(["cmake", "tests", "tools"]):
                problems.append("no test carries the label %s (in `%s`)" % (value, snippet))
        return problems

    def check_links(self, text, page_dir):
        problems = []
        for m in re.finditer(r"\]\(([^)\s]+)\)", text):
            target = m.group(1)
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            file = os.path.normpath(os.path.join(page_dir, path)) if path else None
            if file and not os.path.exists(file):
                problems.append("link to %s: no such file" % target)
                continue
            if anchor and (file is None or file.endswith(".md")):
                headings = read(file) if file else text
                if anchor not in anchors(headings):
                    problems.append("link to %s: no such heading" % target)
        return problems


def anchors(text):
    """The anchors of a page's headings as the Markdown renderer makes them."""
    result = set()
    in_fence = False
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            in_fence = not in_fence
        m = re.match(r"^#{1,6}\s+(.*?)\s*#*\s*$", line)
        if m and not in_fence:
            slug = re.sub(r"[^\w\- ]", "", m.group(1).lower().replace("`", "")).replace(" ", "-")
            result.add(slug)
    return result


def pages(root):
    return [os.path.join(root, "README.md")] + sorted(glob.glob(os.path.join(root, "docs", "*.md")))


CHECKER = Checker(Repository(ROOT))


class PagesTest(unittest.TestCase):
    def test_every_command_of_the_pages_runs(self):
        checker = CHECKER
        problems = []
        for page in pages(ROOT):
            for problem in checker.check_page(read(page), os.path.dirname(page)):
                problems.append("%s: %s" % (os.path.relpath(page, ROOT), problem))
        self.assertEqual([], problems)

    def test_the_readme_keeps_its_two_setup_commands(self):
        # CI runs the README's test command; a newcomer its run command.
        readme = read(os.path.join(ROOT, "README.md"))
        for command in ("./dev run", "./dev test"):
            self.assertIn("\n    %s\n" % command, readme)


class CheckerTest(unittest.TestCase):
    """Each made-up name is caught; the real ones beside it pass."""

    checker = CHECKER

    def problems(self, page):
        return self.checker.check_page(page, os.path.join(ROOT, "docs"))

    def test_made_up_names_fail(self):
        cases = [
            ("a program the build does not make", "`build/tests/test_nothing_here`"),
            ("a bench the build does not make", "```sh\nxvfb-run -a -s \"-screen 0 1x1x24\" build/bench/bench_nope\n```"),
            ("a call ./dev does not have", "```sh\n./dev lint\n```"),
            ("a flag ./dev does not know", "`./dev bench --against HEAD~1 --fastest`"),
            ("a flag of another call", "`./dev fuzz --rounds 3`"),
            ("a flag a bench does not know", "`build/bench/bench_list --frames=10`"),
            ("a GoogleTest flag that does not exist", "`build/tests/test_soak --gtest_filtre=X`"),
            ("a variable the code never reads", "`SOAK_SEEDS=4 build/tests/test_soak`"),
            ("a variable in a loop", "```sh\nfor s in 1 2; do PLAYTHROUGH_FRAME=$s build/tests/test_playthrough; done\n```"),
            ("a script that is not there", "`content/lettering/make_letters.sh`"),
            ("a tool's flag", "`build/tools/datacheck/datacheck --strict build/content`"),
            ("a tool's short flag", "`build/tools/datacheck/datacheck -v build/content`"),
            ("a flag of ./dev given a tool", "`build/tools/datacheck/datacheck --rounds 3 build/content content`"),
            ("a flag of ctest given the game", "`build/src/game/corvane --output-on-failure`"),
            ("a flag of the bench comparer given the game", "`build/src/game/corvane --against HEAD`"),
            ("a flag of ./dev given a tool by its name", "`datacheck --rounds 3 build/content content`"),
            ("a flag of ctest given the game by its name", "`corvane --output-on-failure`"),
            ("a flag ./dev's call does not take", "`./dev test -j99 --no-deps`"),
            ("a program of a code block that exists nowhere", "```sh\ncorvane-run --window\n```"),
            ("a target the build does not have", "`cmake --build build --target content_zip`"),
            ("a test program ctest does not have", "`ctest --test-dir build -R '^test_sok'`"),
            ("a console command the game does not register", "`DumpRecords(\"sounds\", \"x\")`"),
            ("a path that does not exist", "`tests/playthrough/pictures_german/`"),
            ("a link to no page", "[the speed](benches.md)"),
            ("a link to no heading", "[the soak](testing.md#the-long-soak-of-doom)"),
        ]
        for what, page in cases:
            with self.subTest(what):
                self.assertTrue(self.problems(page), page)

    def test_real_names_pass(self):
        page = "\n".join([
            "`build/tests/test_soak --gtest_filter=Soak*`",
            "```sh\nfor seed in 1 2; do SOAK_SEED=$seed SOAK_FRAMES=50 xvfb-run -a build/tests/test_soak; done\n```",
            "`./dev bench --against HEAD~1 --rounds 3 --filter Quads bench_graphics -- --benchmark_filter=x`",
            "`cmake --build build --target content_pack`",
            "`ctest --test-dir build -R '^test_soak\\.whole_program$'`",
            "`DumpRecord(\"sounds\", \"door002_room\")` `Showcase()`",
            "    ./dev run --no-deps",
            "`./dev fuzz 15` `./dev fuzz [seconds]`",
            "[the speed](speed.md)",
        ])
        self.assertEqual([], self.problems(page))

    def test_quick_commands_run(self):
        # Every word of it a tool knows, yet the tool takes two folders at most.
        if not os.access(os.path.join(self.checker.repo.build, "tools", "datacheck", "datacheck"), os.X_OK):
            self.skipTest("datacheck is not built")
        page = "`build/tools/datacheck/datacheck build/content content build/content`"
        self.assertEqual(["`build/tools/datacheck/datacheck build/content content build/content` exits 2: "
                          "usage: datacheck CONTENT_FOLDER [SOURCE_FOLDER]"], self.problems(page))


if __name__ == "__main__":
    unittest.main(verbosity=1 if "-q" in sys.argv else 2,
                  argv=[a for a in sys.argv if a != "-q" and not a.startswith("--build=")])
