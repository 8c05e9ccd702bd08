#!/usr/bin/env bash
# Runs the WebAssembly test programs under Node, as the web build's emulator.
#   node-run.sh PROGRAM.js [ARGUMENTS...]  run a program
#   node-run.sh --hold COMMAND...          run a command that is no program of the build as it is
#   node-run.sh --prepare | --stop         nothing to make before a run or to end after it
set -euo pipefail
case "${1:-}" in
  --prepare | --stop) exit 0 ;;
  --hold)
    shift
    exec "$@" ;;
esac
# Without the flag, emscripten 3.1.6's loader sees Node's fetch and asks it for the .wasm as a URL,
# which Node refuses for a file name; it then reads the file instead.
exec node --no-experimental-fetch "$@"
