#!/bin/sh
# Runs the keychain integration tests of <test program> against a real gnome-keyring, in a D-Bus session of
# their own so the user's keyring is never touched: the daemon gets a throw-away login keyring, unlocked
# with a fixed password read from standard input.
set -eu
if [ $# -ne 1 ]; then
    echo "usage: $0 <test program>" >&2
    exit 2
fi
# gnome-keyring keeps its keyrings below XDG_DATA_HOME and its socket below XDG_RUNTIME_DIR.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/data" "$scratch/runtime"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/runtime" ORVELLA_SECRET_SERVICE_TEST=1
dbus-run-session -- sh -c '
    printf %s orvella-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>"$XDG_RUNTIME_DIR/keyring.log"
    exec "$0" --gtest_filter="KeychainIntegrationTest.*"' "$1"
