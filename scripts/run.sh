#!/usr/bin/env bash
# Installs what is missing, builds Vestrel and starts it in the folder that holds the tables.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset app
cmake --build --preset app -j "$(nproc)"
cd tables
exec ../build/bin/vestrel
