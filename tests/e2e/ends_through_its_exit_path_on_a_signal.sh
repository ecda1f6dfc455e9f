#!/bin/sh
# Starts the program and ends it with SIGTERM, then with SIGINT, once the logger's power-up wait is
# over: each signal must take the program through its exit path, so that it ends normally (status
# 0, not killed by the signal), having written its settings file and switched the logger's power
# off as its last output-line change. The logger's port is a path that does not exist.
set -eu
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

for signal in TERM INT; do
    rm -f "$home/QuarlintSettings"
    QT_QPA_PLATFORM=offscreen QUARLINT_HOME="$home" QUARLINT_HANDHELD_MODEL=15 \
        QUARLINT_PORT="$home/no-serial-device" "$program" >"$home/output" 2>&1 &
    pid=$!
    # The power-up wait is 3 seconds; the settings are read at its end.
    sleep 4
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "SIG$signal: the program ended with $status:"
        cat "$home/output"
        exit 1
    fi
    if [ ! -s "$home/QuarlintSettings" ]; then
        echo "SIG$signal: the settings were not written"
        cat "$home/output"
        exit 1
    fi
    if [ "$(grep '^GPO0: line 1 ' "$home/output" | tail -n 1)" != "GPO0: line 1 set to 0" ]; then
        echo "SIG$signal: the logger's power was not switched off last:"
        cat "$home/output"
        exit 1
    fi
done
