#!/usr/bin/env bash
# Photographs what a person sees on a 1024 x 768 screen, into <docs> (default docs):
#   tiger-1024x768.png    the 10.4 settings window, where it opens;
#   leopard-1024x768.png  the 10.5 settings window, where it opens;
#   choose-ical.png       the choose-iCal dialog, where iCal cannot be found.
# Each runs the built settings application in an X server of the script's own (Xvfb) on a Mac
# tree of its own: system root, home, runtime folder and a crontab that keeps nothing. Nothing of
# this machine's own is read or changed.
#
# The same tree gives the same pictures on every run and in every checkout: the dialog shows its
# folder's path and its folders' dates. So the script runs in a mount namespace of its own (root
# makes one; any other user through a user namespace of their own, where they are root), whose
# /tmp is a new, empty file system: the trees are always /tmp/tarnivel/<name>, and nothing is
# left in the machine's /tmp. Their files all carry one date, and the program runs with its clock
# standing still at that moment (faketime: the date it shows, and a text cursor that does not
# blink), in UTC, the C locale and an environment of the script's own.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
docs=$(cd "${2:-docs}" && pwd)
tarnivel="$build/Tarnivel.app/Contents/MacOS/Tarnivel"
for tool in Xvfb xdotool xwininfo xwd gm faketime unshare; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed (tools/install-deps.sh installs it)." >&2
    exit 1
  fi
done

if [ -z "${TARNIVEL_SCREENSHOTS_OWN_TMP:-}" ]; then
  for namespace in "unshare --mount" "unshare --user --map-root-user --mount"; do
    if $namespace true 2> /dev/null; then
      TARNIVEL_SCREENSHOTS_OWN_TMP=1 exec $namespace bash "$0" "$build" "$docs"
    fi
  done
  echo "No mount namespace can be made here, neither as root nor in a user namespace: the pictures" >&2
  echo "would show a temporary folder's path. Run this as root, or where user namespaces are allowed." >&2
  exit 1
fi
mount -t tmpfs -o mode=1777 tarnivel-screenshots /tmp
work=/tmp/tarnivel
mkdir "$work"
moment='2009-01-06 09:41:00'
# faketime's library, preloaded as faketime preloads it but without faketime's own process in
# between, so that the program is the process the script ends.
faketime_library=$(faketime "$moment" printenv LD_PRELOAD)

xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2> /dev/null || true
    wait "$xvfb_pid" 2> /dev/null || true
  fi
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3> "$work/display" 2> "$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"

# make_tree <folder> <system version> <settings file name> [no-ical]: a Mac tree whose user has
# declined the welcome reminder and the update check, with iCal unless told otherwise.
make_tree() {
  local tree=$1 version=$2 settings=$3
  mkdir -p "$tree/root/System/Library/CoreServices" "$tree/home/Library/Preferences" "$tree/home/.config" \
           "$tree/bin" "$tree/run"
  chmod 700 "$tree/run"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n\t<key>ProductVersion</key>\n\t<string>%s</string>\n</dict>\n</plist>\n' \
    "$version" > "$tree/root/System/Library/CoreServices/SystemVersion.plist"
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n\t<key>VersionLastUsed</key>\n\t<integer>191</integer>\n\t<key>DoNotShowReminder</key>\n\t<true/>\n\t<key>AutoVersionCheck</key>\n\t<false/>\n</dict>\n</plist>\n' \
    > "$tree/home/Library/Preferences/$settings"
  if [ "${4:-}" != no-ical ]; then
    local resources="$tree/root/Applications/iCal.app/Contents/Resources"
    mkdir -p "$resources/iCalDockExtra.bundle/Contents/Resources"
    for icon in App.icns App-empty.icns iCal-Empty.icns iCalDockExtra.bundle/Contents/Resources/App-empty.icns; do
      echo placeholder > "$resources/$icon"
    done
  else
    # Other applications, so the dialog shows how bundles are listed ahead of plain folders.
    mkdir -p "$tree/root/Applications/"{"Address Book.app",AppleScript,Calculator.app,TextEdit.app,Utilities}
  fi
  printf '#!/bin/sh\n[ "$1" = -l ] && { echo "no crontab for $(id -un)" >&2; exit 1; }\nexit 0\n' > "$tree/bin/crontab"
  chmod +x "$tree/bin/crontab"
  find "$tree" -exec touch -h -d "$moment UTC" {} +
}

# shoot <picture>: the screen as it shows: the root, then each viewable window laid over it in
# stacking order. This server runs no window manager, and a window mapped after the first reads
# black from the root alone.
shoot() {
  xwd -root -silent | gm convert xwd:- "png:$work/screen.png"
  local id info
  for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac); do
    info=$(xwininfo -id "$id")
    case $info in *IsViewable*) ;; *) continue ;; esac
    local x y w h
    x=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
    w=$(sed -n 's/.*Width: *//p' <<< "$info")
    h=$(sed -n 's/.*Height: *//p' <<< "$info")
    [ $((w * h)) -gt 9 ] || continue
    xwd -id "$id" -silent | gm convert xwd:- "png:$work/window.png"
    gm composite -geometry "+$x+$y" "$work/window.png" "$work/screen.png" "$work/screen.png"
  done
  cp "$work/screen.png" "$1"
  echo "$1"
}

# photograph <tree> <window title> <picture>: runs the program on the tree until a window of that
# title shows, photographs the screen, and ends the program.
photograph() {
  local tree=$1
  env -i HOME="$tree/home" XDG_CONFIG_HOME="$tree/home/.config" XDG_RUNTIME_DIR="$tree/run" \
    TARNIVEL_SYSTEM_ROOT="$tree/root" PATH="$tree/bin:/usr/bin:/bin" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    LANG=C.UTF-8 TZ=UTC LD_PRELOAD="$faketime_library" FAKETIME="$moment" "$tarnivel" 2> "$tree/messages" &
  local program=$!
  if ! timeout 30 xdotool search --sync --onlyvisible --name "$2" > /dev/null; then
    echo "No window \"$2\" showed; the program's messages:" >&2
    cat "$tree/messages" >&2
    kill "$program" 2> /dev/null || true
    return 1
  fi
  sleep 1 # drawn
  shoot "$3"
  kill "$program"
  wait "$program" 2> /dev/null || true
}

make_tree "$work/tiger" 10.4.11 com.kestrivan.tarnivel-tiger-preferences.plist
photograph "$work/tiger" '^Tarnivel$' "$docs/tiger-1024x768.png"
make_tree "$work/leopard" 10.5.8 com.kestrivan.tarnivel-leopard-preferences.plist
photograph "$work/leopard" '^Tarnivel$' "$docs/leopard-1024x768.png"
make_tree "$work/no-ical" 10.4.11 com.kestrivan.tarnivel-tiger-preferences.plist no-ical
photograph "$work/no-ical" '^Please locate iCal\.\.\.$' "$docs/choose-ical.png"
