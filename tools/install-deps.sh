#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# Safe to run again: it only calls apt-get when something is missing. Where it cannot install them
# (not root and no sudo, or apt-get failed), it names the missing packages and the command that
# installs them, and fails.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache musl-tools
  qt6-base-dev qt6-image-formats-plugins libqt6svg6 libxcb1-dev libx11-dev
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

# Says which packages are missing, why they were not installed, and the one command that installs
# them, and stops.
stop_with() {
  echo "$0: these packages are missing: ${missing[*]}" >&2
  echo "$1 Install them with this command, then run make again:" >&2
  echo "  $2" >&2
  exit 1
}

install="apt-get install -y --no-install-recommends ${missing[*]}"
# Installing needs root: as root directly, otherwise through sudo where it is installed.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null 2>&1; then
    stop_with "Installing them needs root, and sudo is not installed (su asks for root's password)." \
              "su -c 'apt-get update && $install'"
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq ||
   ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  prefix=${as_root[*]:+${as_root[*]} }
  stop_with "They could not be installed." \
            "${prefix}apt-get update && ${prefix}$install"
fi
