#!/usr/bin/env python3
"""Checks what each room of the source tree includes.

    check_includes.py SOURCE_DIR

Only a backend's folder (platform/os/<system>/, platform/window/<backend>/) includes system or
toolkit headers; the rest include the standard library and the rooms below them:
core sees only the standard library, rom/ sees core, the byte file and CRC-32, edit/ sees only
core. The file layer's CRC-32 is zlib's, the one library it includes outside its backends.
Tests and the benchmark are free to reach into whatever they test.
"""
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
LIBRARIES = {"platform/os/crc32.cpp": {"zlib.h"}}

BACKEND = re.compile(r"^platform/(os/(posix|win32)|window/(qt|win32))/")
CORE = re.compile(r"^platform/core/[^/]+$")
OS = re.compile(r"^platform/os/[^/]+$")
WINDOW = re.compile(r"^platform/window/[^/]+$")

# Room: the project headers it may include, as patterns on their paths.
ALLOWED = [
    (CORE, [CORE]),
    (OS, [CORE, OS]),
    (WINDOW, [CORE, OS, WINDOW]),
    (re.compile(r"^platform/os/(posix|win32)/"), [CORE, OS, None]),  # None: its own folder
    (re.compile(r"^platform/window/(qt|win32)/"), [CORE, OS, WINDOW, None,
                                                    re.compile(r"^platform/os/win32/wide_text\.h$")]),
    (re.compile(r"^rom/"), [CORE, re.compile(r"^platform/os/(byte_file|file_backend|crc32)\.h$"),
                            re.compile(r"^rom/")]),
    (re.compile(r"^edit/"), [CORE, re.compile(r"^edit/")]),
    (re.compile(r"^cli/"), [CORE, OS, re.compile(r"^rom/"), re.compile(r"^cli/")]),
    (re.compile(r"^app/"), [CORE, OS, WINDOW, re.compile(r"^(rom|edit|app)/"),
                            re.compile(r"^app/vellmark_icon\.xpm$")]),
]
FREE = re.compile(r"(^|/)tests?/|^bench/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def rules_for(path):
    for room, allowed in ALLOWED:
        if room.search(path):
            return allowed
    return None


def check(root):
    faults = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        path = file.relative_to(root).as_posix()
        if path.startswith("build") or FREE.search(path):
            continue
        allowed = rules_for(path)
        if allowed is None:
            faults.append(f"{path}: in no room")
            continue
        own_folder = path.rsplit("/", 1)[0] + "/"
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{path}:{number}: {kind}{header}"
            if kind == "<":
                if (header not in STANDARD and not BACKEND.search(path) and
                        header not in LIBRARIES.get(path, ())):
                    faults.append(f"{where}: a system or toolkit header outside a backend")
                continue
            ok = any(header.startswith(own_folder) if rule is None else rule.search(header)
                     for rule in allowed)
            if not ok:
                faults.append(f"{where}: not a header this room may see")
    return faults


def main():
    root = pathlib.Path(sys.argv[1])
    faults = check(root)
    for fault in faults:
        print(fault)
    print(f"includes: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
