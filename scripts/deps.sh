#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, if missing.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev
          libqt6svg6 qt6-charts-dev libqt6opengl6-dev libgl-dev libxcb1-dev xvfb xauth openbox x11-utils wmctrl
          dbus-daemon ccache lld clang-format
          weston xwayland qt6-wayland lintian desktop-file-utils appstream libglib2.0-bin openssl
          xfwm4 trayer at-spi2-core python3-pyatspi x11-xserver-utils xserver-xorg-core
          xserver-xorg-video-dummy i3-wm qt6-translations-l10n)
if [[ "${VELTO_BENCH:-0}" == 1 ]]; then packages+=(libbenchmark-dev); fi
if [[ "${VELTO_FUZZ:-0}" == 1 ]]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
