#!/bin/sh
# Runs the keychain integration tests of <test program> against a real gnome-keyring, in a D-Bus session of
# their own so the user's keyring is never touched: the daemon gets a throw-away login keyring, unlocked
# with a fixed password read from standard input. With --without-login-collection the daemon starts without
# any password, so its keyring has no login collection, and the tests for that case run instead.
set -eu
unlock=yes
filter="KeychainIntegrationTest.*"
if [ "${1:-}" = "--without-login-collection" ]; then
    unlock=no
    filter="KeychainWithoutLoginCollectionTest.*"
    shift
fi
if [ $# -ne 1 ]; then
    echo "usage: $0 [--without-login-collection] <test program>" >&2
    exit 2
fi
# gnome-keyring keeps its keyrings below XDG_DATA_HOME and its socket below XDG_RUNTIME_DIR.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/data" "$scratch/config" "$scratch/runtime"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime"
export ORVELLA_SECRET_SERVICE_TEST=1 ORVELLA_KEYCHAIN_UNLOCK="$unlock"
dbus-run-session -- sh -c '
    if [ "$ORVELLA_KEYCHAIN_UNLOCK" = yes ]; then
        printf %s orvella-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>"$XDG_RUNTIME_DIR/keyring.log"
    else
        gnome-keyring-daemon --start --components=secrets >/dev/null 2>"$XDG_RUNTIME_DIR/keyring.log"
    fi
    # On a busy machine the daemon may take its name on the bus only after it returned.
    tries=0
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 100 ]; then
            echo "the secret service did not appear on the session bus" >&2
            cat "$XDG_RUNTIME_DIR/keyring.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    exec "$0" --gtest_filter="$1"' "$1" "$filter"
