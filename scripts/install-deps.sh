#!/usr/bin/env bash
# Installs every Debian package Veltaro needs to build, run and test (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config git ca-certificates \
    qt6-base-dev qt6-qpa-plugins libgl-dev \
    libpugixml-dev libsdl2-dev libsndfile1-dev libmpg123-dev libaubio-dev qt6-translations-l10n ccache \
    fonts-noto-cjk python3-fonttools espeak-ng poppler-utils \
    clang libclang-rt-14-dev clang-format \
    file desktop-file-utils appstream lintian xvfb xauth
# sox only makes the pronunciation benchmark's "as recorded" takes (bench/pronunciation).
apt-get install -y --no-install-recommends sox
# With --bench, the benchmarks' tools too: callgrind counts the start-up's instructions; xdotool
# and KWordQuiz (a KDE program, large) serve bench/startup/versus-kwordquiz.sh.
if [ "${1:-}" = --bench ]; then
    apt-get install -y --no-install-recommends valgrind xdotool kwordquiz dbus
fi
