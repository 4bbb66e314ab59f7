#!/bin/sh
# Runs inside a private session bus: starts the player ($1, data directory
# $2, automation script $3) and drives it with playerctl and dbus-send.
# Prints one "step: answer" line per step.
binary=$1 dir=$2 script=$3
dbus-monitor --session "type='signal',member='PropertiesChanged',path='/org/mpris/MediaPlayer2'" \
  >"$dir/signals.txt" 2>/dev/null &
monitor=$!
QT_QPA_PLATFORM=offscreen "$binary" --data-dir "$dir" --audio-output null --automation "$script" \
  2>"$dir/player-stderr.txt" &
pid=$!
trap 'kill $pid $monitor 2>/dev/null; wait $pid 2>/dev/null' EXIT

pc() { playerctl --player=kestra_player "$@" 2>&1; }
get() {
  dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.kestra_player \
    /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:"$1" string:"$2" 2>&1 | tr -s ' ' | sed 's/^ //'
}

# On the bus once the program runs; the queue is filled once its script ran.
tries=0
until [ "$(get org.mpris.MediaPlayer2.Player CanGoNext)" = "variant boolean true" ]; do
  tries=$((tries + 1))
  if [ $tries -gt 300 ]; then echo "never ready"; exit 1; fi
  sleep 0.1
done

echo "identity: $(get org.mpris.MediaPlayer2 Identity)"
echo "first: $(pc status)"
pc play
echo "play: $(pc status)"
pc pause
echo "pause: $(pc status)"
echo "title: $(pc metadata xesam:title)"
echo "album: $(pc metadata xesam:album)"
pc next
pc pause
echo "next title: $(pc metadata xesam:title)"
echo "dbus status: $(get org.mpris.MediaPlayer2.Player PlaybackStatus)"
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.kestra_player \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.Stop
sleep 0.2
echo "stop: $(pc status)"
# What was announced on the way (the pause just before Stop included).
sleep 0.2
for status in Playing Paused Stopped; do
  grep -q "string \"$status\"" "$dir/signals.txt" && echo "announced: $status"
done
grep -q 'string "Dance 2"' "$dir/signals.txt" && echo "announced: Dance 2"
