#!/usr/bin/env python3
"""The checks of scripts/check-layers, run over tests/fixtures/check-layers.

Each line of the fixture tree that a rule must refuse ends with a
"refused: <rule> [<rule>...]" comment; every other line is clean code the
checker must pass. The run refuses exactly the marked lines, each with its own
rule's words, and every rule of the table has plants, in a header and in a
source where it reads both (and in each kind of C++ file the checker reads),
so a change that stops a rule refusing, or narrows the files it reads, fails
here. With --each-rule-off (the ctest case check_layers_each_rule_off) the case
of the planted offences runs once with each rule switched off, and each run must
fail; with
--each-spelling-dropped (check_layers_each_spelling_dropped) the case of the
planted offences runs once with each entry of each of the checker's spelling
lists left out (its extensions, link commands, statics, null contexts, hook
types ...), as the checker itself lists them, and each run must fail too:
every spelling it knows has a plant that needs it.
"""
import collections
import concurrent.futures
import functools
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
CHECKER = ROOT / "scripts" / "check-layers"
FIXTURE = ROOT / "tests" / "fixtures" / "check-layers"

# How each rule's refusal reads: what is wrong, then the road to take instead.
RULES = {
    "include-up": r"includes \S+,(?: which is src/\S+,)? but \S+ sits above \S+: move what both need down, or raise "
                  r"a Qt signal",
    "not-an-area": r"its folder is not an area listed in QV_AREAS",
    "link-up": r"\S+ links \S+(?: \(an alias of \S+\))?, which sits above it: link only libraries of its own area and of those below it",
    "foreign-source": r"\S+ compiles src/\S+, a file of \S+: a target compiles only its own area's files; "
                      r"(?:link the library of \S+ instead|move what both need down)",
    "computed-include": r"includes .+, a name a macro makes, which no layer rule can judge: include the header by "
                        r"its name, or allow the file in COMPUTED_INCLUDES",
    "widget-free-link": r"\S+ is widget-free but links \S+(?: \(an alias of \S+\))?; its windows belong in src/ui/<area>/",
    "runtime-link": r"qv_runtime links \S+; it links Qt Core only, so what needs \S+ belongs in a runtime piece",
    "runtime-include": r"qv_\w+ includes runtime/\S+ of qv_\w+, which qv_\w+ does not link: link it, or move",
    "dialog-call": r"widget-free code calls the dialog service; answer the failure to the caller "
                   r"\(a Result, runtime/Result\.h\).*Failures::Sink",
    "hand-up": r"widget-free code hands a failure to the process-wide receiver; answer the failure to the caller "
               r"\(a Result, runtime/Result\.h\)",
    "run-modal": r"widget-free code opens a window through Dialogs::RunModal; answer the caller .*registry slot",
    "connect": r"connect to a function without a receiver; .*connect\(sender, signal, receiver, function\)",
    # (callOnTimeout(function) is the same three-argument connect, and reads so)
    "single-shot": r"QTimer::singleShot without a context object; .*QTimer::singleShot\(ms, context, function\)",
    "widget-include": r"includes (?:<\S+>|\"\S+\") of Qt Widgets: widgets live in src/widgets/<kind>/, windows in src/ui/",
    "static-hook": r"(?P<name>[\w:]+) is a .*, a static hook; own the state instead: .*runtime/AppContext\.h.*"
                   r"Qt signal connected with the receiver as context",
    "shared-handler": r"sets the handler On\w+ of an object reached through a static accessor.*raise a Qt signal",
    "test-setter": r"\w+ForTesting is a test setter; hand what the test replaces to the constructor",
    "context-use": r"installs an application context; only src/app makes the program's",
}
# The roads the checker once named and no rule may send a developer down.
WRONG_ROADS = ["hand the failure up"]
# Refusals of a whole file name no line.
FILE_RULES = {"not-an-area"}
# The rules that read the build's CMakeLists.txt files, and the one that reads
# headers alone (a setter is declared in a header); every other rule reads
# headers and sources alike, so its plants stand in both.
CMAKE_RULES = {"link-up", "widget-free-link", "runtime-link", "foreign-source"}
HEADER_RULES = {"test-setter"}
MARK = re.compile(r"refused:((?:\s+[a-z-]+)+)\s*$")


@functools.cache
def spelling_lists():
    """The checker's spelling lists, as it names them: {list: [entry, ...]}."""
    run = subprocess.run([sys.executable, str(CHECKER), "--spellings"], capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


def planted():
    """(path, line or None, rule) of each marked refusal of the fixture tree."""
    marks = []
    for file in sorted(FIXTURE.rglob("*")):
        if not file.is_file() or file.name == "README.md":
            continue
        rel = file.relative_to(FIXTURE).as_posix()
        for number, line in enumerate(file.read_text().splitlines(), 1):
            m = MARK.search(line)
            if m:
                for rule in m.group(1).split():
                    marks.append((rel, None if rule in FILE_RULES else number, rule))
    return marks


@functools.cache
def refused():
    """(exit status, [(path, line or None, rule, message)]) of a run of the checker over the fixture tree
    (one run serves every case: the tree does not change while they run)."""
    run = subprocess.run([sys.executable, str(CHECKER), str(FIXTURE)], capture_output=True, text=True)
    lines = run.stdout.splitlines()
    summary = lines.pop() if lines else ""
    found = []
    for text in lines:
        m = re.match(r"(\S+?):(?:(\d+):)? (.*)$", text)
        if not m:
            raise AssertionError(f"not a refusal: {text!r}\n{run.stderr}")
        rules = [rule for rule, pattern in RULES.items() if re.search(pattern, m.group(3))]
        if len(rules) != 1:
            raise AssertionError(f"{text!r} reads as {rules or 'no rule'}")
        found.append((m.group(1), int(m.group(2)) if m.group(2) else None, rules[0], m.group(3)))
    return run.returncode, found, summary, run.stderr


class CheckLayers(unittest.TestCase):
    def test_refuses_exactly_the_planted_offences(self):
        status, found, summary, stderr = refused()
        self.assertEqual(stderr, "")
        self.assertEqual(status, 1)
        self.assertRegex(summary, rf"^check-layers: {len(found)} offence\(s\)")
        expected = collections.Counter(planted())
        actual = collections.Counter((path, line, rule) for path, line, rule, _ in found)
        self.assertEqual(sorted(actual - expected, key=str), [], "refused, but not planted")
        self.assertEqual(sorted(expected - actual, key=str), [], "planted, but passed")

    def test_every_rule_has_a_plant_and_names_its_road(self):
        self.assertEqual(sorted({rule for _, _, rule in planted()}), sorted(RULES))
        _, found, _, _ = refused()
        for path, line, rule, message in found:
            for road in WRONG_ROADS:
                self.assertNotIn(road, message, f"{path}:{line} ({rule})")

    def test_every_rule_is_planted_in_a_header_and_in_a_source(self):
        # A rule that stopped reading one kind of file would still refuse the
        # plants of the other: each kind holds its own, and so do the headers
        # written .hpp and .inl, which a rule reading only .h and .cpp misses.
        lists = spelling_lists()
        headers, sources = set(lists["header-extensions"]), set(lists["source-extensions"])
        kinds = collections.defaultdict(set)
        for path, _, rule in planted():
            kinds[rule].add(pathlib.PurePosixPath(path).suffix)
        for rule in sorted(set(RULES) - CMAKE_RULES):
            self.assertTrue(kinds[rule] & headers, f"{rule}: no plant in a header")
            self.assertEqual(bool(kinds[rule] & sources), rule not in HEADER_RULES, f"{rule}: plants in a source")
            self.assertLessEqual({".h", ".hpp", ".inl"}, kinds[rule], rule)
            if rule not in HEADER_RULES:
                self.assertIn(".cpp", kinds[rule], rule)
        for rule in CMAKE_RULES:
            self.assertLessEqual(kinds[rule], {".txt", ".cmake"}, rule)

    def test_every_kind_of_cpp_file_holds_a_plant(self):
        # Each extension the checker reads has a refused line, so a walker
        # that skips one fails here by name (and its dropped run fails below).
        lists = spelling_lists()
        suffixes = {pathlib.PurePosixPath(path).suffix for path, _, _ in planted()}
        for extension in lists["header-extensions"] + lists["source-extensions"]:
            self.assertIn(extension, suffixes, f"no plant in a {extension} file")

    def test_the_switches_count_only_for_these_cases(self):
        # A tree of code outside tests/fixtures is judged whole, whatever the
        # environment says; here an unknown spelling to drop is an error, not
        # a run that quietly drops nothing.
        every_rule = " ".join(RULES)
        every_spelling = " ".join(f"{name}:{entry}" for name, entries in spelling_lists().items() for entry in entries)
        with tempfile.TemporaryDirectory() as folder:
            tree = pathlib.Path(folder) / "tree"
            shutil.copytree(FIXTURE, tree, symlinks=True)
            env = dict(os.environ, QV_CHECK_LAYERS_OFF=every_rule, QV_CHECK_LAYERS_DROP=every_spelling)
            run = subprocess.run([sys.executable, str(CHECKER), str(tree)], env=env, capture_output=True, text=True)
        _, found, summary, _ = refused()
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout.splitlines()[-1], summary)
        printed = [f"{path}:{line}: {message}" if line else f"{path}: {message}" for path, line, _, message in found]
        self.assertEqual(run.stdout.splitlines()[:-1], printed)
        env = dict(os.environ, QV_CHECK_LAYERS_DROP="statics:static statics:register")
        run = subprocess.run([sys.executable, str(CHECKER), str(FIXTURE)], env=env, capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stdout, "")
        self.assertIn("QV_CHECK_LAYERS_DROP names no spelling of a list: statics:register", run.stderr)

    def test_a_hook_is_named_on_the_line_that_declares_it(self):
        _, found, _, _ = refused()
        hooks = [(path, line, message) for path, line, rule, message in found if rule == "static-hook"]
        self.assertTrue(hooks)
        for path, line, message in hooks:
            name = re.search(RULES["static-hook"], message).group("name").split("::")[-1]
            source = (FIXTURE / path).read_text().splitlines()[line - 1]
            self.assertRegex(source, rf"\b{re.escape(name)}\b", f"{path}:{line}: {message}")


def cases_pass(env=None):
    """Whether these cases pass, run apart with the environment given."""
    return subprocess.run([sys.executable, __file__], env=env, capture_output=True, text=True).returncode == 0


# The case that a rule's plants, or a spelling's, fail without it.
PLANTED_CASE = "CheckLayers.test_refuses_exactly_the_planted_offences"


def each_rule_off():
    """Runs the case of the planted offences once with each rule switched off (QV_CHECK_LAYERS_OFF);
    each run must fail, or a rule's plants pass without it. Answers the exit status."""
    if not cases_pass():
        print("check_layers_test: the cases fail with every rule on; mend them first")
        return 1
    passed = []
    for rule in RULES:
        env = dict(os.environ, QV_CHECK_LAYERS_OFF=rule)
        run = subprocess.run([sys.executable, __file__, PLANTED_CASE], env=env, capture_output=True, text=True)
        if run.returncode == 0:
            passed.append(rule)
    for rule in passed:
        print(f"check_layers_test: the fixtures pass with the rule {rule} switched off: plant what it refuses")
    return 1 if passed else 0


def each_spelling_dropped():
    """Runs the case of the planted offences once with each entry of each of the checker's spelling
    lists left out (QV_CHECK_LAYERS_DROP=<list>:<entry>); each run must fail, or the fixtures need
    nothing that entry reads. Answers the exit status."""
    if not cases_pass():
        print("check_layers_test: the cases fail with every spelling in; mend them first")
        return 1
    drops = [f"{name}:{entry}" for name, entries in spelling_lists().items() for entry in entries]

    def run(drop):
        env = dict(os.environ, QV_CHECK_LAYERS_DROP=drop)
        done = subprocess.run([sys.executable, __file__, PLANTED_CASE], env=env, capture_output=True, text=True)
        if "names no spelling" in done.stderr:
            raise AssertionError(f"the checker does not know {drop}: {done.stderr}")
        return drop, done.returncode

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        passed = [drop for drop, status in pool.map(run, drops) if status == 0]
    for drop in passed:
        name, entry = drop.split(":", 1)
        print(f"check_layers_test: the fixtures pass with {entry!r} dropped from the checker's list {name}: "
              "plant what only that spelling refuses (or clean code only it lets pass)")
    print(f"check_layers_test: {len(drops) - len(passed)} of {len(drops)} dropped spellings fail the fixtures")
    return 1 if passed or not drops else 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--each-rule-off"]:
        sys.exit(each_rule_off())
    if sys.argv[1:] == ["--each-spelling-dropped"]:
        sys.exit(each_spelling_dropped())
    unittest.main()
