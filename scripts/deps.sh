#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need,
# asking apt-get only for the ones that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libcurl4-openssl-dev libjpeg62-turbo-dev libpng-dev zlib1g-dev
  libogg-dev libvorbis-dev libtheora-dev libtinyxml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils python3-xlib python3-pil xdotool sox
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq || true
  $sudo apt-get install -y -qq "${missing[@]}"
fi
