#!/usr/bin/env bash
# Configures and builds Veltaro into build/ (program, kit, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"
