#!/usr/bin/env bash
# Start-up against another vocabulary trainer: starts Veltaro and KWordQuiz in turn on a private
# Xvfb server, ten rounds after one warm-up round each, and prints the median time from launch
# to a visible window of each and their ratio (target: Veltaro at most 0.45 of KWordQuiz).
#
#   bench/startup/versus-kwordquiz.sh [--rounds N] [--veltaro PATH]
#
# "Visible" is what the X server says: a top-level window of the started process that is mapped
# and viewable (xdotool search --onlyvisible --pid), polled every 10 ms (a lighter poll leaves
# the CPU to the programs). Both programs start with the same settings folders, kept across the
# rounds, and without a window manager, so neither waits for one. As on a desktop, both find a
# session bus: without one, each would start its own through dbus-launch and wait for it.
# Needs xvfb, dbus-run-session (dbus), xdotool and kwordquiz (Debian packages; the last two only
# for this benchmark: scripts/install-deps.sh --bench). Veltaro starts on the Data beside it (the
# build's demo edition by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$0" "$@"
fi
rounds=10
veltaro=$here/../../build/veltaro
while [ $# -gt 0 ]; do
  case $1 in
    --rounds) rounds=$2; shift 2 ;;
    --veltaro) veltaro=$2; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--veltaro PATH]" >&2; exit 2 ;;
  esac
done
for tool in Xvfb xdotool kwordquiz; do
  command -v $tool >/dev/null || { echo "$tool is missing: apt-get install xvfb xdotool kwordquiz" >&2; exit 2; }
done
[ -x "$veltaro" ] || { echo "no program at $veltaro (build it first)" >&2; exit 2; }

scratch=$(mktemp -d)
display=""
for n in $(seq 120 160); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "no free display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.05; done

# Milliseconds from launch to the first visible top-level window of the program; the program
# is ended afterwards.
time_to_window() {
  local start end pid
  start=$(date +%s%N)
  env XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
      XDG_CACHE_HOME="$scratch/cache" SDL_AUDIODRIVER=dummy "$@" >"$scratch/output" 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$1 ended without a window:" >&2; tail -5 "$scratch/output" >&2; return 1
    fi
    if [ $(( ($(date +%s%N) - start) / 1000000 )) -gt 60000 ]; then
      echo "$1 showed no window in 60 s" >&2; kill "$pid"; return 1
    fi
    sleep 0.01
  done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000 ))
}

median() { sort -n | awk '{v[NR]=$1} END {printf "%.1f\n", NR % 2 ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# A program that ends before its window shows (KWordQuiz, a single-instance program, sometimes
# does while the bus still holds the name of the one just ended) is started once more.
once() { time_to_window "$@" || { sleep 1; time_to_window "$@"; }; }

once "$veltaro" >/dev/null
once kwordquiz >/dev/null
v=(); k=()
for round in $(seq "$rounds"); do
  v+=("$(once "$veltaro")")
  k+=("$(once kwordquiz)")
  printf 'round %2d: Veltaro %7.1f ms, KWordQuiz %7.1f ms\n' "$round" \
    "$(echo "${v[-1]} / 1000" | bc -l)" "$(echo "${k[-1]} / 1000" | bc -l)"
done
vm=$(printf '%s\n' "${v[@]}" | median)
km=$(printf '%s\n' "${k[@]}" | median)
printf 'median time to a visible window: Veltaro %.1f ms, KWordQuiz %.1f ms\n' \
  "$(echo "$vm / 1000" | bc -l)" "$(echo "$km / 1000" | bc -l)"
printf 'ratio Veltaro / KWordQuiz: %.2f (target: at most 0.45)\n' "$(echo "$vm / $km" | bc -l)"
