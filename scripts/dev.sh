#!/usr/bin/env bash
# Sets up a Debian 12 machine for this project, builds it, and then either starts
# the program on a sample working folder (run), runs every test headless (test),
# runs what CI checks (ci), or builds the Debian package and checks it with
# lintian (package). JOBS sets how many compilers run at once.
set -euo pipefail

cd "$(dirname "$0")/.."
top=$(pwd)
build="$top/build"
jobs=${JOBS:-$(nproc)}

packages=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev sqlite3
          libgtest-dev libgmock-dev xvfb xauth fonts-dejavu-core fonts-liberation
          clang-format desktop-file-utils poppler-utils libxcb1-dev)
# What cpack's dpkg-shlibdeps step and the package's check need besides.
package_tools=(dpkg-dev file lintian)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for p in "$@"; do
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

# Configures the folder $1; the rest are CMake settings for it.
configure_in() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Configures and builds the folder $1; the rest are CMake settings for it.
build_in() {
    configure_in "$@"
    cmake --build "$1" -j "$jobs"
}

# The developer's build/ links the libraries shared, so that a change in a form relinks
# its library and no test executable; the package links them statically.
build_all() {
    build_in "$build" -DOLV_SHARED_LIBS=ON
}

# Only what run_program starts: the program and the tool that makes the sample folder.
build_program() {
    configure_in "$build" -DOLV_SHARED_LIBS=ON
    cmake --build "$build" -j "$jobs" --target olv olv-makedb
}

run_program() {
    local sample="$top/sample"
    if [ ! -f "$sample/olv.mdb" ]; then
        "$build/tools/olv-makedb" --demo "$sample"
    fi
    cd "$sample"
    exec "$build/app/olv"
}

run_tests_in() {
    QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# The C++ files git tracks or would track, as they are in the working tree.
sources() {
    local f
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
        while read -r f; do [ -f "$f" ] && echo "$f"; done
}

check_format() {
    echo "Checking the format of $(sources | wc -l) files with $(clang-format --version)"
    if ! sources | xargs clang-format --dry-run --Werror; then
        echo "Not formatted as .clang-format says; bash scripts/dev.sh format mends it." >&2
        return 1
    fi
}

# CI builds in folders of its own, so a developer's build/ keeps its settings: once
# with warnings as errors and the libraries linked statically, as the package links
# them, once with AddressSanitizer and UBSan and shared libraries, as build/ links
# them, and runs every test in both.
run_ci() {
    check_format
    build_in "$top/build-ci" -DOLV_WARNINGS_AS_ERRORS=ON -DOLV_SANITIZE=OFF -DOLV_SHARED_LIBS=OFF
    run_tests_in "$top/build-ci"
    build_in "$top/build-asan" -DOLV_WARNINGS_AS_ERRORS=OFF -DOLV_SANITIZE=ON -DOLV_SHARED_LIBS=ON
    run_tests_in "$top/build-asan"
}

# Installed under /usr, with Debian's hardening flags, as a Debian build would be.
package_deb() {
    local flags
    flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
    flags+=" $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
    build_in "$top/build-deb" -DCMAKE_INSTALL_PREFIX=/usr -DOLV_SHARED_LIBS=OFF -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
    (cd "$top/build-deb" && cpack -G DEB)
    lintian --info "$top"/build-deb/olv_*.deb
}

case "${1:-}" in
    run) install_missing "${packages[@]}"; build_program; run_program ;;
    test) install_missing "${packages[@]}"; build_all; run_tests_in "$build" ;;
    ci) install_missing "${packages[@]}"; run_ci ;;
    format) install_missing "${packages[@]}"; sources | xargs clang-format -i ;;
    package) install_missing "${packages[@]}" "${package_tools[@]}"; package_deb ;;
    *) echo "usage: scripts/dev.sh run|test|ci|format|package" >&2; exit 2 ;;
esac
