#!/usr/bin/env python3
"""Checks what each layer and folder of the source tree includes.

    check_includes.py SOURCE_DIR --systems NAME... --window-backends NAME...

The backend names come from the build (cmake/backends.cmake): each names a folder,
platform/os/<system>/ or platform/window/<backend>/, and only those folders include system or
toolkit headers. The rest include the standard library and the layers below them: core sees
only the standard library, rom/ sees core, the byte file and the CRC-32, edit/ sees only core,
cli/ sees core, the OS layer, rom/ and edit/. Tests and
the benchmark are free to reach into whatever they test. C++ and Objective-C++ (.mm) files are
read, and #import counts as #include. The file layer's CRC-32 is zlib's, the one library it
includes outside its backends; info's JSON is nlohmann-json's, the CLI's one library. The
README's table of folders says the same in its "may include" column, which is checked too.
"""
import argparse
import pathlib
import re
import sys

STANDARD = set("""
algorithm array atomic bit bitset cassert cctype cerrno charconv chrono cinttypes climits cmath
compare concepts condition_variable csignal cstddef cstdint cstdio cstdlib cstring ctime deque
exception filesystem fstream functional initializer_list iomanip ios iosfwd iostream istream
iterator limits list map memory mutex new numeric optional ostream queue random ranges ratio regex
set span sstream stack stdexcept streambuf string string_view system_error thread tuple
type_traits typeinfo unordered_map unordered_set utility variant vector
""".split())

# Headers of a library, by the file that may include them.
LIBRARIES = {"platform/os/crc32.cpp": {"zlib.h"}, "cli/rom_json.cpp": {"nlohmann/json.hpp"}}

SOURCE_SUFFIXES = (".h", ".cpp", ".mm")


class Headers:
    """Project headers a folder may include: their pattern, and the path the README names."""

    def __init__(self, named, pattern):
        self.named = named
        self.pattern = re.compile(pattern)

    def search(self, header):
        return self.pattern.search(header)


CORE = Headers("platform/core/", r"^platform/core/[^/]+$")
OS = Headers("platform/os/", r"^platform/os/[^/]+$")
WINDOW = Headers("platform/window/", r"^platform/window/[^/]+$")
FREE = re.compile(r"(^|/)tests?/|^bench/")
INCLUDE = re.compile(r'^\s*#\s*(?:include|import)\s*([<"])([^>"]+)[>"]')
OWN_FOLDER = None  # in a list of allowed headers: those of the including file's own folder


def headers(*paths):
    """Named headers, each its own pattern."""
    return [Headers(path, "^" + re.escape(path) + ("" if path.endswith("/") else "$"))
            for path in paths]


def one_of(names):
    return "(" + "|".join(re.escape(name) for name in names) + ")"


class Layers:
    """Which project headers each folder may include, for the given backend names."""

    def __init__(self, systems, window_backends):
        self.systems = list(systems)
        self.window_backends = list(window_backends)
        os_backend = re.compile(rf"^platform/os/{one_of(systems)}/")
        window_backend = re.compile(rf"^platform/window/{one_of(window_backends)}/")
        self.backend = re.compile(f"{os_backend.pattern}|{window_backend.pattern}")
        self.allowed = [
            (CORE.pattern, [CORE]),
            (OS.pattern, [CORE, OS]),
            (WINDOW.pattern, [CORE, OS, WINDOW]),
            (os_backend, [CORE, OS, OWN_FOLDER]),
            # The Win32 window backend converts its texts as the Win32 file layer does, by the
            # one header it shares with it; the html one asks the browser's file layer for its
            # chooser and for the end of each event's writes; a backend that needs its system's own helpers is given them
            # here, one header each, named.
            (window_backend, [CORE, OS, WINDOW, OWN_FOLDER,
                              *headers("platform/os/win32/wide_text.h",
                                       "platform/os/web/chosen_files.h")]),
            (re.compile(r"^rom/"), [CORE, *headers("platform/os/byte_file.h",
                                                   "platform/os/file_backend.h",
                                                   "platform/os/crc32.h", "rom/")]),
            (re.compile(r"^edit/"), [CORE, *headers("edit/")]),
            (re.compile(r"^cli/"), [CORE, OS, *headers("rom/", "edit/", "cli/")]),
            (re.compile(r"^app/"), [CORE, OS, WINDOW, *headers("rom/", "edit/", "app/")]),
        ]

    def rules_for(self, path):
        for folder, allowed in self.allowed:
            if folder.search(path):
                return allowed
        return None

    def missing_folders(self, root):
        named = [f"platform/os/{name}" for name in self.systems]
        named += [f"platform/window/{name}" for name in self.window_backends]
        return [f"{folder}/: a backend the build names, with no folder"
                for folder in named if not (root / folder).is_dir()]


# A row of the README's table of folders: the folder, what it holds, what it may include.
README_ROW = re.compile(r"^\| `([^`]+/)` \|[^|]*\| ([^|]*) \|$")
NAMED = re.compile(r"`([^`]+)`")
BACKEND_PART = "; a backend also "


def readme_faults(root, layers):
    """The README's "may include" column against the rules: each layer's row names the project
    headers and libraries its files may include, those of its own folder aside; a backend's extra
    ones after "a backend also"; and the tests' and the benchmark's folders "anything"."""
    readme = root / "README.md"
    if not readme.is_file():
        return []
    faults = []
    for line in readme.read_text().splitlines():
        row = README_ROW.match(line)
        if not row:
            continue
        folder, cell = row.groups()
        where = f"README.md: `{folder}` may include"
        if FREE.search(folder):
            if cell != "anything":
                faults.append(f"{where} \"{cell}\", where the checker lets it include anything")
            continue
        base = layers.rules_for(folder + "file.cpp")
        if base is None:
            continue
        named_base, _, named_backend = cell.partition(BACKEND_PART)
        expected = {rule.named for rule in base if rule is not OWN_FOLDER}
        expected = {path for path in expected if not path.startswith(folder)}
        expected |= {path.rsplit("/", 1)[1] for path in LIBRARIES if path.startswith(folder)}
        found = set(NAMED.findall(named_base))
        if found != expected:
            faults.append(f"{where} {sorted(found)}, the checker {sorted(expected)}")
        backends = [name for name in (layers.window_backends if folder == "platform/window/"
                                      else layers.systems if folder == "platform/os/" else [])]
        if backends:
            backend = layers.rules_for(f"{folder}{backends[0]}/file.cpp")
            extra = {rule.named for rule in backend if rule not in base and rule is not OWN_FOLDER}
            found = set(NAMED.findall(named_backend))
            if found != extra:
                faults.append(f"{where}, for a backend, {sorted(found)}, the checker {sorted(extra)}")
    return faults


def check(root, layers):
    faults = layers.missing_folders(root)
    # The build folders are not read: the tests' temporary files come and go in them.
    files = [file for top in root.iterdir() if not top.name.startswith("build")
             for file in ([top] if top.is_file() else top.rglob("*"))]
    for file in sorted(files):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        path = file.relative_to(root).as_posix()
        if FREE.search(path):
            continue
        allowed = layers.rules_for(path)
        if allowed is None:
            faults.append(f"{path}: in no layer, and not in a backend folder the build names")
            continue
        own_folder = path.rsplit("/", 1)[0] + "/"
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{path}:{number}: {kind}{header}"
            if kind == "<":
                if (header not in STANDARD and not layers.backend.search(path) and
                        header not in LIBRARIES.get(path, ())):
                    faults.append(f"{where}: a system or toolkit header outside a backend")
                continue
            ok = any(header.startswith(own_folder) if rule is OWN_FOLDER else rule.search(header)
                     for rule in allowed)
            if not ok:
                faults.append(f"{where}: not a header this folder may see")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", type=pathlib.Path)
    parser.add_argument("--systems", nargs="+", required=True)
    parser.add_argument("--window-backends", nargs="+", required=True)
    arguments = parser.parse_args()
    layers = Layers(arguments.systems, arguments.window_backends)
    faults = check(arguments.root, layers) + readme_faults(arguments.root, layers)
    for fault in faults:
        print(fault)
    print(f"includes: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
