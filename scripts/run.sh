#!/usr/bin/env bash
# Installs what is missing, builds Vestrel and starts it in the folder that holds the tables.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_BUILD_TESTS=OFF
cmake --build build --target vestrel -j "$(nproc)"
cd tables
exec ../build/bin/vestrel
