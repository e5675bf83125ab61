#!/usr/bin/env python3
"""The cases of scripts/check-format, check-headers and check-links.

Each checker runs, as CI runs it, over a scratch tree of its own (a copy of the
script beside a few planted files): a planted offence is refused and named, the
clean tree passes, and a check that cannot do its work (its tool missing from
PATH, a file it cannot read) fails in words instead of passing. The tools are
the real ones: clang-format, g++ and readelf on small real files and programs.
"""
import json
import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
SCRIPTS = ROOT / "scripts"


def path_without(folder, *names):
    """A PATH of one folder linking every program of PATH but those whose name starts with one of names."""
    folder.mkdir(parents=True, exist_ok=True)
    for entry in os.environ.get("PATH", "").split(os.pathsep):
        if not os.path.isdir(entry):
            continue
        for name in os.listdir(entry):
            target = os.path.join(entry, name)
            link = folder / name
            if name.startswith(names) or link.exists() or not os.access(target, os.X_OK):
                continue
            link.symlink_to(target)
    return str(folder)


class Scratch(unittest.TestCase):
    """A scratch tree with copies of the given scripts in scripts/."""

    scripts = ()

    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="qv-checkers-"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        (self.tmp / "scripts").mkdir()
        for name in self.scripts:
            shutil.copy2(SCRIPTS / name, self.tmp / "scripts" / name)

    def write(self, rel, text):
        path = self.tmp / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        return path

    def run_script(self, args, env=None):
        run = subprocess.run(args, cwd=self.tmp, capture_output=True, text=True, env={**os.environ, **(env or {})})
        return run.returncode, run.stdout + run.stderr


class CheckFormat(Scratch):
    scripts = ("check-format",)
    CLEAN = "int Add(int a, int b) {\n    return a + b;\n}\n"
    MISFORMATTED = "int   Sub(int a,int b){return a-b;}\n"

    def setUp(self):
        super().setUp()
        shutil.copy2(ROOT / ".clang-format", self.tmp / ".clang-format")
        subprocess.run(["git", "init", "-q"], cwd=self.tmp, check=True)
        self.write("src/area/Clean.cpp", self.CLEAN)
        self.write("tests/area/CleanTest.h", "#pragma once\n")
        self.track()

    def track(self):
        subprocess.run(["git", "add", "-A"], cwd=self.tmp, check=True)

    def check(self, env=None):
        return self.run_script(["bash", "scripts/check-format"], env)

    def test_a_tracked_file_that_differs_is_named_and_a_clean_tree_passes(self):
        code, out = self.check()
        self.assertEqual((code, out.strip()), (0, "check-format: every C++ file follows .clang-format"))
        self.write("src/area/Loose.cpp", self.MISFORMATTED)
        self.write("bench/area/Loose.h", self.MISFORMATTED)
        self.track()
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertEqual(sorted(out.strip().splitlines()),
                         ["bench/area/Loose.h: differs from .clang-format",
                          "src/area/Loose.cpp: differs from .clang-format"])

    def test_every_ending_and_every_batch_is_checked_with_the_projects_style(self):
        # Every ending of C++, more files than one batch of the formatter takes, and a .clang-format
        # planted below that would switch formatting off there.
        planted = [f"src/area/Loose{i}.{ending}" for i, ending in
                   enumerate(["hpp", "hh", "hxx", "inl", "ipp", "tpp", "cc", "cxx"])]
        planted += [f"tests/many/Loose{i}.cpp" for i in range(90)]
        for rel in planted:
            self.write(rel, self.MISFORMATTED)
        self.write("tests/many/.clang-format", "DisableFormat: true\n")
        self.track()
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertEqual(sorted(out.strip().splitlines()), sorted(f"{rel}: differs from .clang-format" for rel in planted))

    def test_a_formatter_that_reports_nothing_is_not_trusted(self):
        self.write("src/area/Loose.cpp", self.MISFORMATTED)
        self.track()
        quiet = self.write("bin/quiet-format", "#!/bin/sh\nexit 0\n")
        quiet.chmod(0o755)
        code, out = self.check({"CLANG_FORMAT": str(quiet)})
        self.assertEqual(code, 2, out)
        self.assertIn("does not report a line it is shown wrong", out)

    def test_no_formatter_on_path_fails_with_a_sentence(self):
        self.write("src/area/Loose.cpp", self.MISFORMATTED)
        self.track()
        path = path_without(self.tmp / "bin", "clang-format")
        code, out = self.check({"PATH": path})
        self.assertEqual(code, 2, out)
        self.assertIn("clang-format is not installed (Debian package clang-format), so no file was checked", out)
        self.assertNotIn("every C++ file follows", out)

    def test_a_formatter_that_cannot_read_a_file_fails_the_check(self):
        # A formatter that fails on its files without naming a difference (as on a file it cannot open).
        fake = self.write("bin/broken-format", "#!/bin/sh\necho \"error: no such file or directory: '$3'\" >&2\n"
                                               "exit 1\n")
        fake.chmod(0o755)
        code, out = self.check({"CLANG_FORMAT": str(fake)})
        self.assertEqual(code, 2, out)
        self.assertIn("could not check every file", out)
        self.assertIn("no such file or directory", out)

    def test_a_tree_with_no_cpp_file_is_not_passed(self):
        subprocess.run(["git", "rm", "-q", "--cached", "-r", "src", "tests"], cwd=self.tmp, check=True)
        code, out = self.check()
        self.assertEqual(code, 2, out)
        self.assertIn("no tracked C++ file was found", out)


class CheckHeaders(Scratch):
    # The header check reads its list of header endings from the layer check.
    scripts = ("check-headers", "check-layers")

    def setUp(self):
        super().setUp()
        self.write("src/area/Whole.h", "#pragma once\n#include <cstddef>\ninline std::size_t Size() { return 1; }\n")
        self.write("src/area/Lean.hpp", "#pragma once\n#include <string>\ninline std::string Name() { return {}; }\n")
        self.write("src/area/Part.cpp", '#include "area/Whole.h"\n')
        self.compiler("g++")

    def compiler(self, program):
        source = self.tmp / "src/area/Part.cpp"
        entry = {
            "directory": str(self.tmp / "build"),
            "command": f"{program} -std=c++20 -I{self.tmp / 'src'} -Wall -o src/area/CMakeFiles/qv_area.dir/Part.cpp.o "
                       f"-c {source}",
            "file": str(source),
        }
        self.write("build/compile_commands.json", json.dumps([entry]))

    def check(self, env=None):
        return self.run_script(["python3", "scripts/check-headers", "build"], env)

    def test_every_header_ending_is_compiled_alone(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn("each of the 2 headers under src/ compiles on its own", out)

    def test_a_header_that_forgets_an_include_is_named_whatever_its_ending(self):
        for name in ("Forgets.h", "Forgets.hpp", "Forgets.hh", "Forgets.hxx"):
            with self.subTest(name=name):
                planted = self.write(f"src/area/{name}", "#pragma once\ninline std::string Forgot() { return {}; }\n")
                code, out = self.check()
                planted.unlink()
                self.assertEqual(code, 1, out)
                self.assertIn(f"src/area/{name} does not compile on its own", out)
                self.assertNotIn("Whole.h does not compile", out)

    def test_a_header_no_library_compiles_is_refused(self):
        self.write("src/other/Orphan.h", "#pragma once\n")
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("src/other/Orphan.h: no library of the build compiles src/other", out)

    def test_a_header_that_cannot_be_read_or_a_build_of_another_tree_fails(self):
        with self.subTest(what="a link to nowhere"):
            (self.tmp / "src/area/Gone.h").symlink_to(self.tmp / "src/area/Missing.h")
            code, out = self.check()
            self.assertEqual(code, 1, out)
            self.assertIn("src/area/Gone.h cannot be read", out)
            (self.tmp / "src/area/Gone.h").unlink()
        with self.subTest(what="another checkout's build"):
            other = self.tmp / "other/src/area/Part.cpp"
            other.parent.mkdir(parents=True)
            self.write("build/compile_commands.json", json.dumps([{
                "directory": str(self.tmp / "build"),
                "command": f"g++ -I{self.tmp / 'other/src'} -o src/area/CMakeFiles/qv_area.dir/Part.cpp.o -c {other}",
                "file": str(other)}]))
            code, out = self.check()
            self.assertNotEqual(code, 0, out)
            self.assertIn("was configured for another source folder", out)
            self.compiler("g++")
        with self.subTest(what="a compiler that passes everything"):
            yes = self.write("bin/yes-compiler", "#!/bin/sh\ncat >/dev/null\nexit 0\n")
            yes.chmod(0o755)
            self.compiler(str(yes))
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("does not refuse a missing header", out)
            self.compiler("g++")
        for what, text in (("not a list", '{"a": 1}'), ("a list of texts", '["g++"]'),
                           ("an empty command", '[{"command": "", "file": "x"}]'),
                           ("a command ending in -o", '[{"command": "g++ -o", "file": "x"}]')):
            with self.subTest(what=what):
                self.write("build/compile_commands.json", text)
                code, out = self.check()
                self.assertNotEqual(code, 0, out)
                self.assertIn("could not be read", out)
                self.assertNotIn("Traceback", out)
        self.compiler("g++")
        with self.subTest(what="a job count that is not one"):
            code, out = self.check({"QV_JOBS": "abc"})
            self.assertNotEqual(code, 0, out)
            self.assertIn("QV_JOBS must be a whole number", out)

    def test_a_check_that_cannot_run_fails_in_words(self):
        with self.subTest(what="no compiler"):
            self.compiler("g++-that-is-not-installed")
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("could not be run", out)
            self.compiler("g++")
        with self.subTest(what="no compile commands"):
            (self.tmp / "build/compile_commands.json").unlink()
            code, out = self.check()
            self.assertNotEqual(code, 0, out)
            self.assertIn("compile_commands.json is missing", out)
        with self.subTest(what="damaged compile commands"):
            self.write("build/compile_commands.json", "[{")
            code, out = self.check()
            self.assertNotEqual(code, 0, out)
            self.assertIn("could not be read", out)
        with self.subTest(what="no header"):
            self.compiler("g++")
            for header in ("Whole.h", "Lean.hpp"):
                (self.tmp / "src/area" / header).unlink()
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("no header was found", out)


class CheckLinks(Scratch):
    scripts = ("check-links",)

    @classmethod
    def link(cls, output, libs, shared=False, runpath=None):
        """A small real program (or shared library) in the programs' folder, linking every one of libs."""
        target = cls.programs / output
        flags = ["-shared", "-fPIC", f"-Wl,-soname,{output}"] if shared else []
        if runpath:
            flags.append(f"-Wl,-rpath,{runpath}")
        subprocess.run(["gcc", "-x", "c", "-", "-o", str(target), f"-L{cls.programs}", "-Wl,--no-as-needed"] + flags +
                       libs, input="int main(void) { return 0; }\n" if not shared else "int f(void) { return 0; }\n",
                       text=True, check=True)

    @classmethod
    def setUpClass(cls):
        # Two small real programs: one that links Qt Core only, one that links Qt Widgets too.
        cls.programs = pathlib.Path(tempfile.mkdtemp(prefix="qv-checkers-bin-"))
        for name, libs in (("core", ["-lQt6Core"]), ("widgets", ["-lQt6Widgets", "-lQt6Core"])):
            cls.link(name, libs)
        # Third-party libraries built on Qt, and programs that link them: one on Qt Widgets, one
        # that reaches it through another, one on Qt D-Bus, one on Qt Gui alone (whose own D-Bus
        # is Qt's), two that need each other, and one the loader can no longer find.
        here = str(cls.programs)
        cls.link("libwidgety.so", ["-lQt6Widgets", "-lQt6Core"], shared=True)
        cls.link("libouter.so", ["-lwidgety"], shared=True, runpath=here)
        cls.link("libbus.so", ["-lQt6DBus", "-lQt6Core"], shared=True)
        cls.link("libgui.so", ["-lQt6Gui", "-lQt6Core"], shared=True)
        cls.link("libcyclea.so", [], shared=True)
        cls.link("libcycleb.so", ["-lcyclea", "-lQt6Widgets"], shared=True, runpath=here)
        cls.link("libcyclea.so", ["-lcycleb"], shared=True, runpath=here)
        cls.link("libgone.so", [], shared=True)
        for name, lib, runpath in (("third", "widgety", here), ("chain", "outer", here), ("bus", "bus", here),
                                   ("gui", "gui", here), ("cycle", "cyclea", here), ("gone", "gone", here),
                                   ("beside", "widgety", "$ORIGIN/lib")):
            cls.link(name, [f"-l{lib}", "-lQt6Core"], runpath=runpath)
        (cls.programs / "libgone.so").unlink()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.programs, ignore_errors=True)

    def binaries(self):
        listing = subprocess.run(["python3", "-c", "import runpy,json; t=runpy.run_path('scripts/check-links'); "
                                                   "print(json.dumps(sorted(t['ALLOWED'])))"],
                                 cwd=self.tmp, capture_output=True, text=True, check=True)
        return json.loads(listing.stdout)

    def setUp(self):
        super().setUp()
        self.names = self.binaries()
        for name in self.names:
            self.place(name, "core")

    def place(self, name, program):
        target = self.tmp / "build/tests" / name
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(self.programs / program, target)
        return target

    def check(self, env=None):
        return self.run_script(["python3", "scripts/check-links", "build"], env)

    def test_a_binary_that_links_what_its_area_does_not_use_is_named(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        self.assertIn(f"the {len(self.names)} test binaries link only what their areas use", out)
        self.place("db/test_db", "widgets")
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("db/test_db links Qt Widgets, which its area does not use", out)

    def test_what_a_linked_library_links_counts_as_the_binarys(self):
        # (the binary, the program put there, what the check says of it; None where it passes)
        cases = [
            ("db/test_db", "third", "db/test_db links Qt Widgets through libwidgety.so, which its area does not use"),
            ("db/test_db", "chain", "db/test_db links Qt Widgets through libouter.so, which its area does not use"),
            ("db/test_db", "cycle", "db/test_db links Qt Widgets through libcyclea.so, which its area does not use"),
            ("prefs/test_prefs", "bus", "prefs/test_prefs links Qt DBus through libbus.so, which its area does not use"),
            ("update/test_update", "bus", None),
            ("db/test_db", "gui", None),
        ]
        for name, program, says in cases:
            with self.subTest(name=name, program=program):
                self.place(name, program)
                code, out = self.check()
                self.place(name, "core")
                if says is None:
                    self.assertEqual(code, 0, out)
                else:
                    self.assertEqual(code, 1, out)
                    self.assertEqual(out.strip().splitlines(), [says + ": find the library that brings it in "
                                     "(readelf -d, the DEPS in src/) or, if the area needs it, say so in "
                                     "scripts/check-links", "check-links: 1 offence(s)"])

    def test_a_library_is_looked_up_where_the_loader_looks(self):
        # Beside the binary, as its RUNPATH names it from its own folder ($ORIGIN).
        beside = self.place("db/test_db", "beside")
        code, out = self.check()
        self.assertEqual(code, 2, out)
        self.assertIn("needs libwidgety.so, which is found nowhere the loader looks", out)
        (beside.parent / "lib").mkdir()
        shutil.copy2(self.programs / "libwidgety.so", beside.parent / "lib")
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("db/test_db links Qt Widgets through libwidgety.so", out)
        # On LD_LIBRARY_PATH.
        shutil.rmtree(beside.parent / "lib")
        code, out = self.check({"LD_LIBRARY_PATH": str(self.programs)})
        self.assertEqual(code, 1, out)
        self.assertIn("db/test_db links Qt Widgets through libwidgety.so", out)

    def test_a_widget_free_binary_without_a_row_is_an_offence(self):
        self.write("tests/newarea/CMakeLists.txt", "qv_test(newarea WIDGET_FREE SOURCES a.cpp DEPS qv_newarea)\n")
        self.write("tests/db/CMakeLists.txt", "qv_test(db WIDGET_FREE\n    SOURCES a.cpp DEPS qv_db)\n")
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("newarea/test_newarea: a widget-free test binary with no row in scripts/check-links", out)
        self.assertNotIn("db/test_db: a widget-free", out)

    def test_a_missing_binary_is_an_offence(self):
        (self.tmp / "build/tests/zip/test_zip").unlink()
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn("zip/test_zip: no such test binary", out)

    def test_a_check_that_cannot_read_fails_in_words(self):
        with self.subTest(what="no readelf"):
            code, out = self.check({"PATH": path_without(self.tmp / "bin", "readelf")})
            self.assertEqual(code, 2, out)
            self.assertIn("readelf could not be run", out)
        with self.subTest(what="not a program"):
            self.write("build/tests/db/test_db", "#!/bin/sh\n")
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("could not be checked", out)
        with self.subTest(what="a static program"):
            self.place("db/test_db", "core")
            static = self.tmp / "build/tests/pdf/test_pdf"
            subprocess.run(["gcc", "-x", "c", "-", "-static", "-o", str(static)],
                           input="int main(void) { return 0; }\n", text=True, check=True)
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("names no library it needs", out)
        with self.subTest(what="a library it needs is gone"):
            self.place("pdf/test_pdf", "gone")
            code, out = self.check()
            self.assertEqual(code, 2, out)
            self.assertIn("pdf/test_pdf needs libgone.so, which is found nowhere the loader looks", out)
            self.assertIn("could not be checked", out)


if __name__ == "__main__":
    unittest.main()
