#!/usr/bin/env bash
# Installs the Debian packages the Windows build and its Wine test run need (through sudo when not
# root); the tests of the windows as Windows makes them run on a virtual X display with a window
# manager, where the focus table types (xdotool) and reads the active window (xprop, xev), under
# IceWM and again under openbox.
# fonts-liberation is the package the built-in font comes from: packing names its version as
# installed and checks that it holds the very file built in. python3 works out which Qt DLL holds
# the code of each of Qt's notices (qt-notice-code.py). wixl (msitools) builds the installer;
# msitools' msiinfo reads it back in its test.
set -euo pipefail
packages=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  qt6-base-dev qt6-base-dev-tools libgtest-dev googletest dpkg-dev xz-utils zip unzip wine wine64
  xvfb icewm openbox xdotool x11-utils fonts-liberation python3 wixl msitools)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
