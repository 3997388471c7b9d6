#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache musl-tools
  qt6-base-dev qt6-image-formats-plugins libqt6svg6 libxcb1-dev
  libpugixml-dev libexpat1-dev
  libgraphicsmagick++1-dev graphicsmagick
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  cron python3 util-linux procps faketime strace e2fsprogs
  xvfb xdotool x11-utils x11-apps libsm-dev
)

# --fuzz: also clang and its libFuzzer, for `make fuzz` only.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

# One query for all of them: `make build` runs this script every time, and a query per package
# costs more than the rest of a build with nothing to do.
# It fails for a package it has never heard of, which is simply one more missing.
installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
              sed -n 's/:install ok installed$//p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  if [[ "$installed" != *" $p "* ]]; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
