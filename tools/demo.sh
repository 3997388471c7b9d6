#!/usr/bin/env bash
# Builds a demo Mac tree under <build>/demo and runs the programs on it.
set -euo pipefail
build=${1:-build}
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/root/System/Library/CoreServices" "$demo/root/Applications/iCal.app/Contents/Resources" \
         "$demo/home/Library/Preferences" "$demo/home/Library/Caches"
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
for f in App.icns App-empty.icns iCal-Empty.icns; do
  printf 'placeholder %s\n' "$f" > "$demo/root/Applications/iCal.app/Contents/Resources/$f"
done
export HOME="$PWD/$demo/home" TARNIVEL_SYSTEM_ROOT="$PWD/$demo/root"
echo "Demo Mac tree: $TARNIVEL_SYSTEM_ROOT (home $HOME)"
"$build/Tarnivel.app/Contents/Resources/Tarnivel Icon Switcher.app/Contents/MacOS/Tarnivel Icon Switcher" || true
echo "iCal's icon files now:"
ls -l "$TARNIVEL_SYSTEM_ROOT/Applications/iCal.app/Contents/Resources"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$build/Tarnivel.app/Contents/MacOS/Tarnivel"
fi
