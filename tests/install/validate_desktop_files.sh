#!/bin/sh
# Installs the build into a scratch prefix and checks what a desktop reads from it:
# the menu entry, the AppStream description and the icons.
# Usage: validate_desktop_files.sh CMAKE BUILD_DIR SCRATCH_DIR
# Exits 77 (skipped) when a validator is not installed.
set -eu
cmake="$1"; build="$2"; scratch="$3"

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

rm -rf "$scratch"
"$cmake" --install "$build" --prefix "$scratch" >/dev/null

id=org.kestraplayer.KestraPlayer
share="$scratch/share"
status=0
for f in "$scratch/bin/kestra-player" "$share/applications/$id.desktop" \
         "$share/metainfo/$id.metainfo.xml" "$share/icons/hicolor/scalable/apps/kestra-player.svg"; do
  [ -f "$f" ] || { echo "missing after install: $f"; status=1; }
done
for size in 16 32 48 64 128 256; do
  png="$share/icons/hicolor/${size}x${size}/apps/kestra-player.png"
  [ -f "$png" ] || { echo "missing after install: $png"; status=1; continue; }
  # PNG width and height are big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || { echo "$png is $dims"; status=1; }
done
[ "$status" -eq 0 ] || exit 1

desktop-file-validate "$share/applications/$id.desktop"
grep -qx 'Name=Kestra Player' "$share/applications/$id.desktop"
grep -qx 'Categories=AudioVideo;Audio;Player;' "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
echo "desktop entry and AppStream description valid"
