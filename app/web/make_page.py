#!/usr/bin/env python3
"""Assembles the page's one folder: index.html with the window's style inlined and the window
itself laid out by the program at build time (a shell the program takes over), the program's
.js and .wasm, the stand-in face cut down to the characters the window shows, the icons, the web
app manifest and the service worker that keeps them all for offline use; then prints what the
folder weighs gzip-compressed, as a server sends it, and fails above the budget."""

import argparse
import gzip
import hashlib
import json
import os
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


def service_worker(files, version):
    listed = ",\n  ".join(json.dumps("./" + name) for name in ["", *files])
    return f"""// Keeps every file of the page, so that it starts without a network once installed; a new
// version of the page is a new cache, and the old one goes.
const CACHE = 'vellmark-{version}';
const FILES = [
  {listed}
];
self.addEventListener('install', (event) => {{
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
}});
self.addEventListener('activate', (event) => {{
  event.waitUntil(caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key !== CACHE).map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
}});
self.addEventListener('fetch', (event) => {{
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(caches.match(event.request, {{ignoreSearch: true}})
      .then((kept) => kept || fetch(event.request)));
}});
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--program", type=Path, required=True, help="the program's .js, its .wasm beside it")
    parser.add_argument("--template", type=Path, required=True)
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
    page = args.template.read_text().replace("@STYLE@", style).replace("@PROGRAM@", program)
    (out / "index.html").write_text(page)
    writer = Path(__file__).with_name("write_shell.mjs")
    subprocess.run([args.node, str(writer), str(out), str(out.parent / "page-shell")], check=True,
                   env={**os.environ, "VELLMARK_CHROMIUM": args.chromium})
    shutil.rmtree(out.parent / "page-shell", ignore_errors=True)
    (out / "manifest.webmanifest").write_text(json.dumps(manifest(args.app_id), indent=2) + "\n")

    files = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes())
    (out / "sw.js").write_text(service_worker(files, digest.hexdigest()[:16]))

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
