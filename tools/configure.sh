#!/usr/bin/env bash
# Configures a build folder with Ninja where it is installed (Make otherwise), and only when it
# needs it: a folder already configured with the same generator and the same options is left as
# it is, since the build itself runs CMake again whenever a CMakeLists.txt changes. Configuring
# costs several seconds; a build with nothing to do should cost about one.
#
# A folder configured with the other generator is configured afresh (CMake refuses to switch
# generators in place); options set there by hand are then lost.
#
# Usage: tools/configure.sh <build folder> [-DNAME=VALUE...]
set -euo pipefail
source_dir="$(dirname "$0")/.."
build=$1
shift

generator="Unix Makefiles"
generator_file=Makefile
if command -v ninja >/dev/null; then
  generator=Ninja
  generator_file=build.ninja
fi

# Whether every -DNAME=VALUE asked for already stands in the folder's cache.
options_in_cache() {
  local option name value
  for option in "$@"; do
    case $option in
      -D*=*)
        name=${option#-D}
        value=${name#*=}
        name=${name%%=*}
        name=${name%%:*}
        grep -qxF -e "$name:STRING=$value" -e "$name:BOOL=$value" -e "$name:PATH=$value" \
                  -e "$name:FILEPATH=$value" -e "$name:UNINITIALIZED=$value" "$build/CMakeCache.txt" ||
          return 1
        ;;
      *) return 1 ;;
    esac
  done
}

fresh=()
if [ -f "$build/CMakeCache.txt" ]; then
  configured=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
  if [ "$configured" != "$generator" ]; then
    echo "$build was configured for $configured: configuring it afresh for $generator"
    fresh=(--fresh)
  elif [ -f "$build/$generator_file" ] && options_in_cache "$@"; then
    exit 0
  fi
fi
exec cmake "${fresh[@]}" -G "$generator" -S "$source_dir" -B "$build" "$@"
