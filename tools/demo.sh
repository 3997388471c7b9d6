#!/usr/bin/env bash
# Builds a demo Mac tree under <build>/demo and runs the programs on it: the icon switcher first,
# as cron would start it, then the settings window when a display is there.
set -euo pipefail
build=${1:-build}
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/root/System/Library/CoreServices" "$demo/root/Applications/iCal.app/Contents/Resources" \
         "$demo/home/Library/Preferences" "$demo/home/Library/Caches"
demo=$(cd "$demo" && pwd)
build=$(cd "$build" && pwd)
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
# blank icon while it is open.
cat > "$demo/home/Library/Preferences/com.kestrivan.tarnivel-tiger-preferences.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>ClosedColour</key>
	<string>blue</string>
	<key>OpenColour</key>
	<string>green</string>
	<key>LoadOrRefresh</key>
	<string>RefreshDock</string>
</dict>
</plist>
PLIST
export HOME="$demo/home" TARNIVEL_SYSTEM_ROOT="$demo/root"
echo "Demo Mac tree: $TARNIVEL_SYSTEM_ROOT (home $HOME)"

icons="$build/Tarnivel.app/Contents/Resources"
switcher="$icons/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher"
echo "Running Tarnivel Icon Switcher for $(date +%-d) $(date +%B) (closed: blue, open: green)..."
status=0
"$switcher" || status=$?
echo "The switcher exited with code $status. iCal's icon files now hold:"
for target in App.icns App-empty.icns iCal-Empty.icns; do
  source="(unchanged)"
  for icon in "$icons"/*.icns; do
    if cmp -s "$icon" "$ical/$target"; then
      source="$(basename "$icon") from the icon folder"
      break
    fi
  done
  printf '  %-16s %s\n' "$target" "$source"
done

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Closing the window schedules the daily job and the login item: on the demo tree, in a crontab
  # of its own ($demo/crontab) and an autostart folder in the demo home, never the machine's.
  mkdir -p "$demo/bin"
  cat > "$demo/bin/crontab" <<'SH'
#!/bin/sh
store="$(dirname "$0")/../crontab"
case $1 in
  -l) if [ -f "$store" ]; then exec cat "$store"; fi
      echo "crontab: no crontab for $(id -un)" >&2; exit 1 ;;
  -r) rm -f "$store" ;;
  *) cp "$1" "$store" ;;
esac
SH
  chmod +x "$demo/bin/crontab"
  export PATH="$demo/bin:$PATH" XDG_CONFIG_HOME="$demo/home/.config"
  "$build/Tarnivel.app/Contents/MacOS/Tarnivel"
  echo "The demo crontab ($demo/crontab) now holds:"
  cat "$demo/crontab" 2>/dev/null || echo "  (nothing)"
  echo "Login items: $(ls "$XDG_CONFIG_HOME/autostart" 2>/dev/null || true)"
fi
