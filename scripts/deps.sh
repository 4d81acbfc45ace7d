#!/usr/bin/env bash
# Makes sure the Debian packages the game needs are installed.
#   scripts/deps.sh play   - what building and playing needs
#   scripts/deps.sh package - what building and playing needs, plus making
#                            the Debian package (scripts/package.sh)
#   scripts/deps.sh test   - all of that, plus what the tests and benchmarks need
#                            (the browser tests included)
#   scripts/deps.sh web    - what the browser build needs
#   scripts/deps.sh windows - what the Windows build and its checks need
#                            (scripts/windows.sh)
#   scripts/deps.sh portable - what the portable Linux build and its checks
#                            need (scripts/portable.sh)
#   scripts/deps.sh release - what every file of a release needs
#                            (scripts/release.sh)
# As root it installs what is missing with apt-get; otherwise it prints the
# exact command to run and fails.
set -euo pipefail

play_packages=(
  g++ cmake make pkg-config
  libsdl2-dev libepoxy-dev libopenal-dev libstb-dev
  libgl1-mesa-dri libegl-mesa0 libegl1
)
# lintian: Debian's own check of the package, in the package stage.
# libmpfr-dev: the reference the step's sine, cosine, arc tangent and power
# are checked against.
# clang with its runtime libraries: libFuzzer and the sanitizers for the
# replay reader's fuzzing (scripts/fuzz.sh).
# appstream: appstreamcli, which checks the software centres' metadata.
test_packages=(libgtest-dev libbenchmark-dev libmpfr-dev desktop-file-utils man-db lintian clang libclang-rt-14-dev appstream)
# The checks on an X server of the test run's own.
x_test_packages=(xvfb xauth xdotool x11-utils)  # x11-utils: xprop
# dpkg-shlibdeps (dpkg-dev) computes the package's dependencies; CPack finds
# the executables to scan with file.
package_packages=(dpkg-dev file)
# Emscripten's JS optimiser needs Debian's acorn.
web_packages=(emscripten node-acorn libstb-dev cmake make python3)
# The browser tests' engines: Chromium through chromedriver; Firefox over
# WebDriver BiDi (a client of our own on python3-websockets); WebKitGTK's
# MiniBrowser through WebKitWebDriver.
# The Windows build: MinGW-w64 (posix threads), Meson for libepoxy, the
# icon tools, Wine for the checks, zip for the archive; dpkg-dev unpacks
# nothing but lets apt-get fetch source packages.
windows_packages=(g++-mingw-w64-x86-64-posix cmake make pkg-config meson ninja-build
  icoutils wine wine64 zip unzip xz-utils dpkg-dev libgtest-dev xvfb xauth xdotool)
# The portable Linux build: Debian 11 roots made by debootstrap, clang
# building against one of them as its sysroot, Meson for libepoxy; zstd and
# xz for what debootstrap fetches; Xvfb and xdotool for the played check.
portable_packages=(debootstrap clang meson ninja-build cmake pkg-config libstb-dev
  zstd xz-utils xvfb xauth xdotool binutils appstream)
browser_test_packages=(chromium chromium-driver python3-selenium
  firefox-esr python3-websockets webkit2gtk-driver)

case "${1:-play}" in
  test) wanted=("${play_packages[@]}" "${package_packages[@]}" "${test_packages[@]}" "${x_test_packages[@]}" "${web_packages[@]}" "${browser_test_packages[@]}"
                "${portable_packages[@]}") ;;
  package) wanted=("${play_packages[@]}" "${package_packages[@]}" appstream) ;;
  web) wanted=("${web_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  portable) wanted=("${portable_packages[@]}") ;;
  release) wanted=("${play_packages[@]}" "${package_packages[@]}" "${web_packages[@]}" "${windows_packages[@]}"
                   "${portable_packages[@]}") ;;
  *) wanted=("${play_packages[@]}") ;;
esac

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run this again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
