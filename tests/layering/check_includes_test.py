#!/usr/bin/env python3
"""The include checker on small trees of its own: each case one file, and what it must say."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_includes  # noqa: E402

SYSTEMS = ["posix", "win32", "darwin"]
WINDOW_BACKENDS = ["qt", "win32", "cocoa"]
# The folders every tree has, so that only the case's own file can be at fault.
BACKEND_FOLDERS = [f"platform/os/{name}" for name in SYSTEMS] + \
                  [f"platform/window/{name}" for name in WINDOW_BACKENDS]

# (file, its text, the fault expected in the checker's words, or None for none)
CASES = [
    ("platform/window/cocoa/window_backend.mm",
     '#import <Cocoa/Cocoa.h>\n#include "platform/window/window_backend.h"\n', None),
    ("platform/window/cocoa/window_backend.mm",
     '#include "rom/time_table.h"\n', "rom/time_table.h: not a header this folder may see"),
    ("app/cocoa_menu.mm", "#import <Cocoa/Cocoa.h>\n",
     "<Cocoa/Cocoa.h: a system or toolkit header outside a backend"),
    ("app/cocoa_menu.mm", '#include "platform/window/cocoa/window_backend.h"\n',
     "not a header this folder may see"),
    ("rom/release.mm", '  #  include "platform/window/form.h"\n',
     "platform/window/form.h: not a header this folder may see"),
    ("platform/os/darwin/new_file.mm", "#include <sys/stat.h>\n#import <Foundation/Foundation.h>\n",
     None),
    ("platform/os/byte_file.mm", "#include <unistd.h>\n",
     "<unistd.h: a system or toolkit header outside a backend"),
    ("platform/os/haiku/byte_file.cpp", "#include <unistd.h>\n",
     "in no layer, and not in a backend folder the build names"),
    ("app/tests/cocoa/window_test.mm", "#import <Cocoa/Cocoa.h>\n", None),
    ("app/unit1.cpp", '#include "platform/core/convert.h"\n#include "platform/os/file_name.h"\n',
     None),
]


def make_tree(root, files):
    for folder in BACKEND_FOLDERS:
        (root / folder).mkdir(parents=True, exist_ok=True)
    for name, text in files:
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)


class CheckIncludes(unittest.TestCase):
    def test_each_case(self):
        for name, text, expected in CASES:
            with self.subTest(file=name, text=text), tempfile.TemporaryDirectory() as folder:
                root = pathlib.Path(folder)
                make_tree(root, [(name, text)])
                faults = check_includes.check(root,
                                              check_includes.Layers(SYSTEMS, WINDOW_BACKENDS))
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(name + ":"), faults)
                    self.assertIn(expected, faults[0])

    def test_backend_names_come_from_the_command_line(self):
        # The same toolkit header is right in a backend the build names and wrong in one it does
        # not; a name with no folder is a fault too.
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            make_tree(root, [("platform/window/cocoa/window_backend.mm", "#import <Cocoa/Cocoa.h>\n")])
            script = HERE / "check_includes.py"

            def run(*window_backends):
                return subprocess.run(
                    [sys.executable, script, root, "--systems", *SYSTEMS,
                     "--window-backends", *window_backends],
                    capture_output=True, text=True)

            named = run(*WINDOW_BACKENDS)
            self.assertEqual((named.returncode, named.stdout), (0, "includes: 0 faults\n"))
            unnamed = run("qt", "win32")
            self.assertEqual(unnamed.returncode, 1)
            self.assertIn("platform/window/cocoa/window_backend.mm: in no layer", unnamed.stdout)
            missing = run(*WINDOW_BACKENDS, "gtk")
            self.assertEqual(missing.returncode, 1)
            self.assertIn("platform/window/gtk/: a backend the build names, with no folder",
                          missing.stdout)

    def test_the_readme_says_what_each_folder_may_include(self):
        # (the README's "may include" cell of a row, the fault expected, or None for none)
        rows = [
            ("`edit/`", "`platform/core/`", None),
            ("`edit/`", "`platform/core/`, `rom/`", "`edit/` may include ['platform/core/', 'rom/']"),
            ("`rom/`", "`platform/core/`, the byte file (`platform/os/byte_file.h`)",
             "the checker ['platform/core/', 'platform/os/byte_file.h', 'platform/os/crc32.h', "
             "'platform/os/file_backend.h']"),
            ("`cli/`", "`platform/core/`, `platform/os/`, `rom/`, `edit/`; nlohmann-json in "
             "`rom_json.cpp`", None),
            ("`platform/window/`", "`platform/core/`, `platform/os/`; a backend also its own "
             "folder and the toolkit's headers", "for a backend, [], the checker "
             "['platform/os/web/chosen_files.h', 'platform/os/win32/wide_text.h']"),
            ("`bench/`", "anything", None),
            ("`tests/`", "`rom/`", "where the checker lets it include anything"),
        ]
        for folder, cell, expected in rows:
            with self.subTest(folder=folder, cell=cell), tempfile.TemporaryDirectory() as tree:
                root = pathlib.Path(tree)
                make_tree(root, [("README.md", f"| folder | what | may include |\n|---|---|---|\n"
                                               f"| {folder} | what it holds | {cell} |\n")])
                faults = check_includes.readme_faults(
                    root, check_includes.Layers(SYSTEMS, WINDOW_BACKENDS))
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(expected, faults[0])


if __name__ == "__main__":
    unittest.main()
