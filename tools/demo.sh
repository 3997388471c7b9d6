#!/usr/bin/env bash
# Builds a demo Mac OS X 10.4 tree under <build>/demo and runs the programs on it: the icon
# switcher first, as cron would start it, then the 10.4 settings window. With a display the
# window opens there and the demo waits until it is closed; without one it runs in an X server of
# its own (Xvfb), is photographed after its Open event and closed with its Close button. Either
# way the demo then shows what closing wrote.
#
# Everything stays inside <build>/demo: HOME and the XDG folders below it (login items are
# autostart entries in XDG_CONFIG_HOME; Qt and fontconfig keep their caches and data in the
# others), the system root, the runtime folder where the session names none (Qt would make
# <temp>/runtime-<user> and leave it behind; the demo's own X server always gets the demo's) and a
# recording stand-in for `crontab` first on PATH. The machine's own crontab, autostart folder,
# home and temporary folder are never touched. The bundle names a loopback address as the maker's
# web host, so the window's silent update check goes nowhere beyond this machine.
set -euo pipefail
build=${1:-build}
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/root/System/Library/CoreServices" "$demo/root/Applications/iCal.app/Contents/Resources" \
         "$demo/home/Library/Preferences" "$demo/home/Library/Caches" "$demo/home/.config/autostart" "$demo/bin"
mkdir -m 700 "$demo/run"
demo=$(cd "$demo" && pwd)
build=$(cd "$build" && pwd)
app="$build/Tarnivel.app"
settings="$demo/home/Library/Preferences/com.kestrivan.tarnivel-tiger-preferences.plist"

cat > "$demo/root/System/Library/CoreServices/SystemVersion.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ProductName</key>
	<string>Mac OS X</string>
	<key>ProductVersion</key>
	<string>10.4.11</string>
</dict>
</plist>
PLIST
ical="$demo/root/Applications/iCal.app/Contents/Resources"
for f in App.icns App-empty.icns iCal-Empty.icns; do
  printf 'placeholder %s\n' "$f" > "$ical/$f"
done
# The settings the 10.4 window would have saved: a blue day icon while iCal is closed, the green
# blank icon while it is open, the daily job at 07:30, and the welcome window already seen.
cat > "$settings" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>VersionLastUsed</key>
	<integer>191</integer>
	<key>DoNotShowReminder</key>
	<true/>
	<key>ClosedColour</key>
	<string>blue</string>
	<key>OpenColour</key>
	<string>green</string>
	<key>LoadOrRefresh</key>
	<string>RefreshDock</string>
	<key>OpenTarnivelAtSetTime</key>
	<true/>
	<key>HoursField</key>
	<string>07</string>
	<key>MinutesField</key>
	<string>30</string>
</dict>
</plist>
PLIST
# A login item an older version left: the window's "at login" box shows it, and closing puts
# exactly one back.
cat > "$demo/home/.config/autostart/Tarnivel Icon Switcher.desktop" <<'DESKTOP'
[Desktop Entry]
Type=Application
Name=Tarnivel Icon Switcher
Exec=true
DESKTOP
# The demo's crontab: a file of the demo tree, kept by a stand-in that answers as Debian's does.
cat > "$demo/bin/crontab" <<'SH'
#!/bin/sh
store="$(dirname "$0")/../crontab"
case $1 in
  -l) if [ -f "$store" ]; then exec cat "$store"; fi
      echo "no crontab for $(id -un)" >&2; exit 1 ;;
  -r) rm -f "$store" ;;
  -) cat >"$store" ;;
esac
SH
chmod +x "$demo/bin/crontab"

export HOME="$demo/home" TARNIVEL_SYSTEM_ROOT="$demo/root" XDG_CONFIG_HOME="$demo/home/.config" \
       XDG_CACHE_HOME="$demo/home/.cache" XDG_DATA_HOME="$demo/home/.local/share" XDG_STATE_HOME="$demo/home/.local/state"
# The session's own runtime folder stays where it is yours (on a Wayland desktop the display's
# socket is found there); otherwise (none named, or another user's that `su` passed on) the demo's.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ] || [ ! -O "$XDG_RUNTIME_DIR" ]; then
  export XDG_RUNTIME_DIR="$demo/run"
fi
export PATH="$demo/bin:$PATH"
echo "Demo Mac OS X 10.4 tree: $TARNIVEL_SYSTEM_ROOT (home $HOME, crontab $demo/crontab)"

# 1. The switcher, as cron starts it: no display needed.
switcher="$app/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher"
echo
echo "1. Tarnivel Icon Switcher for $(date +%-d) $(date +%B) (closed: blue, open: green)..."
status=0
"$switcher" || status=$?
echo "The switcher exited with code $status. iCal's icon files now hold:"
for target in App.icns App-empty.icns iCal-Empty.icns; do
  source="(unchanged)"
  for icon in "$app"/Contents/Resources/*.icns; do
    if cmp -s "$icon" "$ical/$target"; then
      source="$(basename "$icon") from the icon folder"
      break
    fi
  done
  printf '  %-16s %s\n' "$target" "$source"
done

# 2. The settings window.
tarnivel="$app/Contents/MacOS/Tarnivel"
echo
echo "2. The settings window ($tarnivel)"
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# Runs the window in an X server of the demo's own; prints why not and returns 1 when it cannot.
run_under_xvfb() {
  local tool
  for tool in Xvfb xdotool xwd gm; do
    if ! command -v "$tool" > /dev/null; then
      echo "Skipped: there is no display and $tool is not installed (tools/install-deps.sh installs it)."
      return 1
    fi
  done
  # Xvfb picks a free display number itself and writes it to the descriptor it is given.
  local number_file="$demo/xvfb-display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$number_file" 2> "$demo/xvfb.log" &
  xvfb_pid=$!
  local waited=0
  while [ ! -s "$number_file" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if [ ! -s "$number_file" ]; then
    echo "Skipped: Xvfb did not start (see $demo/xvfb.log)."
    return 1
  fi
  export DISPLAY=":$(cat "$number_file")"
  echo "No display: running it in Xvfb on $DISPLAY, driven with xdotool."
  # The demo's own runtime folder: the program keeps its one-running-copy lock there, so a copy
  # running on your desktop is not taken for this one.
  XDG_RUNTIME_DIR="$demo/run" QT_QPA_PLATFORM=xcb "$tarnivel" 2> "$demo/tarnivel.log" &
  local program=$!
  local window
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarnivel$' | head -n 1) || true
  if [ -z "$window" ]; then
    echo "The window did not appear; the program's messages:"
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    cat "$demo/tarnivel.log"
    return 0
  fi
  sleep 1 # drawn, and its Open event done
  local picture="$demo/settings-window.png"
  if xwd -id "$window" -silent | gm convert xwd:- "png:$picture"; then
    echo "Screenshot after its Open event: $picture"
  fi
  # The Close button (PushButton1 of tiger/wprefs104controls.cpp) is at 312,566 (80 x 20) in the
  # window's 616 x 600 content area, which lies below the menu bar at the window's bottom.
  local height
  height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=\([0-9]*\)$/\1/p')
  xdotool mousemove --window "$window" $((312 + 40)) $((${height:-600} - 600 + 566 + 10)) click 1
  echo "Clicked its Close button."
  local waited_for=0
  while kill -0 "$program" 2>/dev/null && [ $waited_for -lt 200 ]; do sleep 0.1; waited_for=$((waited_for + 1)); done
  if kill -0 "$program" 2>/dev/null; then
    echo "It did not end within 20 seconds; stopping it."
    kill "$program"
  fi
  local code=0
  wait "$program" || code=$?
  echo "The settings application exited with code $code."
  if [ -s "$demo/tarnivel.log" ]; then
    echo "Its messages:"
    sed 's/^/  /' "$demo/tarnivel.log"
  fi
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "The window is open on your display; the demo waits until you close it (Close, or Quit)."
  code=0
  "$tarnivel" || code=$?
  echo "The settings application exited with code $code."
elif ! run_under_xvfb; then
  exit 0
fi

echo
echo "What closing the window wrote:"
echo "- the settings file, $settings:"
if [ -f "$settings" ]; then sed 's/^/    /' "$settings"; else echo "    (none)"; fi
echo "- the demo's crontab, $demo/crontab:"
if [ -f "$demo/crontab" ]; then sed 's/^/    /' "$demo/crontab"; else echo "    (none)"; fi
echo "- the login items (autostart entries) in $XDG_CONFIG_HOME/autostart:"
found=0
for entry in "$XDG_CONFIG_HOME"/autostart/*.desktop; do
  [ -f "$entry" ] || continue
  found=1
  echo "  $(basename "$entry"):"
  sed 's/^/    /' "$entry"
done
[ $found = 1 ] || echo "    (none)"
