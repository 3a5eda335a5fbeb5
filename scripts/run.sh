#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game and starts it on the sample data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/quillhaven" "$@"
