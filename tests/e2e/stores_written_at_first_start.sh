#!/bin/sh
# Starts the program twice in a fresh application folder: the first start must write the
# calibration file and the user-defined sensors file, the second must read them and leave them as
# they were. Each start is ended by a SIGTERM after ten seconds (a loaded machine needs them); the stores are written while the
# document is built, long before that. The logger's port is a path that does not exist, so the
# search never opens a serial device of the machine.
set -eu
program=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

start() {
    status=0
    QT_QPA_PLATFORM=offscreen QUARLINT_HOME="$home" QUARLINT_HANDHELD_MODEL=15 \
        QUARLINT_PORT="$home/no-serial-device" timeout -s TERM 10 "$program" >"$home/output" 2>&1 || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 124 ]; then
        echo "the program failed with $status:"
        cat "$home/output"
        exit 1
    fi
    if grep "^Logger port " "$home/output" | grep -qv "^Logger port $home/no-serial-device "; then
        echo "the program went to another port than the one it was given:"
        cat "$home/output"
        exit 1
    fi
}

start
for store in QuarlintCalib "Defined Sensors.ds"; do
    if [ ! -s "$home/$store" ]; then
        echo "the first start did not write $store"
        exit 1
    fi
done
before=$(cat "$home/QuarlintCalib" "$home/Defined Sensors.ds" | od -An -tx1)
start
after=$(cat "$home/QuarlintCalib" "$home/Defined Sensors.ds" | od -An -tx1)
if [ "$before" != "$after" ]; then
    echo "the second start changed the stores"
    exit 1
fi
if grep -qi "error\|can't" "$home/output"; then
    echo "the second start reported a problem:"
    cat "$home/output"
    exit 1
fi
