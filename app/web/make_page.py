#!/usr/bin/env python3
"""Assembles the page's one folder: index.html with the window's style inlined and the window
itself laid out by the program at build time (a shell the program takes over), the program's
.js and .wasm, the stand-in face cut down to the characters the window shows, the icons, the web
app manifest and the service worker that keeps them all for offline use; then prints what the
folder weighs gzip-compressed, as a server sends it, and fails above the budget."""

import argparse
import base64
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Everything a visitor's browser fetches, at most, in bytes compressed.
BUDGET = 250 * 1024
# The window shows only printable ASCII: captions, times, messages and the About text.
FACE_CHARACTERS = "U+0020-007E"


def subset_face(python, source, target):
    subprocess.run([python, "-m", "fontTools.subset", str(source), "--unicodes=" + FACE_CHARACTERS,
                    "--flavor=woff", "--layout-features=kern", "--no-hinting",
                    "--output-file=" + str(target)], check=True, stderr=subprocess.DEVNULL)


def manifest(app_id):
    return {
        "id": app_id,
        "name": "Vellmark",
        "short_name": "Vellmark",
        "description": "Change the six level time limits of Marble Madness inside a ROM file.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": "#ffffff",
        "theme_color": "#1f4e8c",
        "icons": [
            {"src": "vellmark.svg", "sizes": "any", "type": "image/svg+xml"},
            {"src": "vellmark-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "vellmark-512.png", "sizes": "512x512", "type": "image/png"},
        ],
    }


def service_worker(template, files, version):
    listed = ",\n  ".join(json.dumps("./" + name) for name in ["", *files])
    return template.read_text().replace("@VERSION@", version).replace("@FILES@", listed)


def version_of(*paths):
    """The first hex digits of a hash of the files' names and bytes: another build, another version."""
    digest = hashlib.sha256()
    for path in paths:
        digest.update(path.name.encode() + b"\0" + path.read_bytes())
    return digest.hexdigest()[:16]


def content_security_policy(page):
    """The page may ask its own host alone, compile its WebAssembly, and run the inline scripts and
    style it ships, each allowed by its hash."""
    def hashes(tag):
        return "".join(" 'sha256-" + base64.b64encode(hashlib.sha256(body.encode()).digest()).decode() + "'"
                       for body in re.findall(f"<{tag}>(.*?)</{tag}>", page, re.DOTALL))
    return (f"default-src 'self'; script-src 'self' 'wasm-unsafe-eval'{hashes('script')}; "
            f"style-src 'self'{hashes('style')}; base-uri 'none'; form-action 'none'")


def with_policy(page):
    return page.replace("@CONTENT_SECURITY_POLICY@", content_security_policy(page))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--program", type=Path, required=True, help="the program's .js, its .wasm beside it")
    parser.add_argument("--template", type=Path, required=True, help="index.html.in")
    parser.add_argument("--worker", type=Path, required=True, help="sw.js.in, the offline worker")
    parser.add_argument("--style", type=Path, action="append", default=[])
    parser.add_argument("--face", type=Path, required=True, help="the stand-in face, a TrueType file")
    parser.add_argument("--fonttools-python", required=True)
    parser.add_argument("--icon-svg", type=Path, required=True)
    parser.add_argument("--rsvg-convert", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--node", required=True, help="Node, which runs the shell's writer")
    parser.add_argument("--chromium", required=True, help="the browser the shell is laid out in")
    args = parser.parse_args()

    out = args.out
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    program = args.program.stem
    shutil.copyfile(args.program, out / (program + ".js"))
    shutil.copyfile(args.program.with_suffix(".wasm"), out / (program + ".wasm"))
    subset_face(args.fonttools_python, args.face, out / "dejavu-sans.woff")
    shutil.copyfile(args.icon_svg, out / "vellmark.svg")
    for size in (192, 512):
        subprocess.run([args.rsvg_convert, "--width", str(size), "--height", str(size),
                        "--output", str(out / f"vellmark-{size}.png"), str(args.icon_svg)], check=True)
    style = "\n".join(path.read_text() for path in args.style)
    # The program's files are asked for by their version too, so that no cache between the server
    # and the page hands a new page the program before it.
    program_version = version_of(out / (program + ".js"), out / (program + ".wasm"))
    page = (args.template.read_text().replace("@STYLE@", style).replace("@PROGRAM@", program)
            .replace("@PROGRAM_VERSION@", program_version))
    # The program lays its window out once in the page as it stands without it; the page then
    # holds that window, drawn from its markup and style before the program runs.
    (out / "index.html").write_text(with_policy(page.replace("@SHELL_STYLE@", "")))
    writer = Path(__file__).with_name("write_shell.mjs")
    work = out.parent / (out.name + "-shell")
    shell = json.loads(subprocess.run([args.node, str(writer), str(out), str(work)], check=True,
                                      stdout=subprocess.PIPE, text=True,
                                      env={**os.environ, "VELLMARK_CHROMIUM": args.chromium}).stdout)
    shutil.rmtree(work, ignore_errors=True)
    page = page.replace("<!--@SHELL@-->", shell["markup"]).replace("@SHELL_STYLE@", shell["style"])
    (out / "index.html").write_text(with_policy(page))
    (out / "manifest.webmanifest").write_text(json.dumps(manifest(args.app_id), indent=2) + "\n")

    files = sorted(p.name for p in out.iterdir())
    (out / "sw.js").write_text(service_worker(args.worker, files, version_of(*(out / name for name in files))))

    total = 0
    for path in sorted(out.iterdir()):
        size = len(gzip.compress(path.read_bytes(), 9))
        total += size
        print(f"  {path.name:24} {path.stat().st_size:8} bytes, {size:7} gzip-compressed")
    print(f"The page: {total} bytes gzip-compressed in all ({total / 1024:.1f} KB of at most "
          f"{BUDGET // 1024} KB), in {out}")
    if total > BUDGET:
        sys.exit(f"the page weighs more than {BUDGET // 1024} KB compressed")


if __name__ == "__main__":
    main()
