#!/usr/bin/env bash
# Sets up a Debian 12 machine for this project, builds it, and then either starts
# the program on a sample working folder (run) or runs every test headless (test).
set -euo pipefail

cd "$(dirname "$0")/.."
top=$(pwd)
build="$top/build"

packages=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev sqlite3
          libgtest-dev libgmock-dev xvfb xauth fonts-dejavu-core fonts-liberation)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            "${missing[@]}"
    fi
}

build_all() {
    cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)"
}

run_program() {
    local sample="$top/sample"
    if [ ! -f "$sample/olv.mdb" ]; then
        "$build/tools/olv-makedb" --demo "$sample"
    fi
    cd "$sample"
    exec "$build/app/olv"
}

run_tests() {
    export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
}

case "${1:-}" in
    run) install_missing; build_all; run_program ;;
    test) install_missing; build_all; run_tests ;;
    *) echo "usage: scripts/dev.sh run|test" >&2; exit 2 ;;
esac
