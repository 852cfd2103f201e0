#!/usr/bin/env bash
# Installs what is needed, builds and starts the settings tool (needs a display).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

configure
cmake --build "$build_dir" -j "$jobs" --target Tessaly
exec "$build_dir/src/tool/Tessaly/Tessaly" "$@"
