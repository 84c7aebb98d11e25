#!/usr/bin/env bash
# Installs, builds and starts Veltaro on the demo edition, building the demo content beside the
# program the first time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ ! -d build/Data ]; then
    build/veltaro-kit build-demo build
fi
exec build/veltaro
