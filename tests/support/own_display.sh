#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb, which picks a free display number itself (two
# programs started side by side cannot pick the same one, as xvfb-run -a can), ends with the command.
# No reset when the last client leaves: a test that opens the display right after the one before
# closed it would otherwise now and then be refused. Without Xvfb the command runs as it is.
set -u
if ! command -v Xvfb >/dev/null 2>&1; then
    exec "$@"
fi
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
server=$!
number=
for _ in $(seq 200); do
    number=$(head -n 1 "$numberFile")
    [ -n "$number" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done
rm -f "$numberFile"
if [ -z "$number" ]; then
    echo "own_display: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
