#!/usr/bin/env bash
# Runs one GUI test program on an X server of its own, so GUI tests can run
# in parallel without sharing focus, pointer or keyboard.
set -u
out=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out" 2>/dev/null &
server=$!
for _ in $(seq 1 200); do
  [ -s "$out" ] && break
  sleep 0.05
done
display=$(tr -d '\n' <"$out")
rm -f "$out"
if [ -z "$display" ]; then
  kill "$server" 2>/dev/null
  echo "Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$display" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
