#!/usr/bin/env bash
# The Firebird server of the multi-seat tests. It belongs to the tests: its
# own configuration, security database and SYSDBA password, a free port on
# loopback only, run as the firebird user under its guardian (fbguard).
#
#   fbserver.sh start STATE     # a fresh server; STATE/port, STATE/root and
#                               # STATE/sysdba.password (mode 600) tell the tests
#   fbserver.sh stop STATE      # stops it, keeps it for a later start
#   fbserver.sh resume STATE    # starts the stopped server again
#   fbserver.sh remove STATE    # stops it and removes everything
#
# When no server can be run here (no package, not root and no sudo) start
# writes the reason to STATE/unavailable and succeeds: the tests then report
# themselves skipped with that reason. The password never appears on a
# command line or in the output.
set -euo pipefail

cmd="${1:-}"
state="${2:-}"
[ -n "$cmd" ] && [ -n "$state" ] || {
    echo "usage: $(basename "$0") start|stop|resume|remove STATE" >&2
    exit 2
}

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo -n"

unavailable() {
    echo "$*" >"$state/unavailable"
    echo "Firebird server for the multi-seat tests not started: $*"
    exit 0
}

listening() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

free_port() {
    local port
    for _ in $(seq 50); do
        port=$((20000 + RANDOM % 30000))
        listening "$port" || {
            echo "$port"
            return
        }
    done
    return 1
}

launch() {
    local root port
    root="$(cat "$state/root")"
    port="$(cat "$state/port")"
    listening "$port" && return 0  # already up: never a second guardian on one port
    # The engine finds firebird.conf, databases.conf and the security database
    # under FIREBIRD, and keeps its lock files apart from other engines'.
    $sudo runuser -u firebird -- env FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" \
        FIREBIRD_TMP="$root/tmp" /usr/sbin/fbguard -daemon -forever -pidfile "$root/tmp/fbguard.pid"
    for _ in $(seq 150); do
        listening "$port" && return 0
        sleep 0.1
    done
    return 1
}

halt() {
    local root pid
    [ -f "$state/root" ] || return 0
    root="$(cat "$state/root")"
    pid="$($sudo cat "$root/tmp/fbguard.pid" 2>/dev/null || true)"
    [ -n "$pid" ] || return 0
    # The guardian stops the server it watches and then itself.
    $sudo kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 100); do
        $sudo kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    $sudo rm -f "$root/tmp/fbguard.pid"
    local port
    port="$(cat "$state/port")"
    for _ in $(seq 50); do
        listening "$port" || return 0
        sleep 0.1
    done
    # A server in the middle of a request may outlive its guardian: end it.
    kill_engine "$root"
    for _ in $(seq 50); do
        listening "$port" || return 0
        sleep 0.1
    done
}

kill_engine() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(stat -c %U "$p" 2>/dev/null)" = firebird ] || continue
        if $sudo cat "$p/environ" 2>/dev/null | tr '\0' '\n' | grep -x "FIREBIRD=$1" >/dev/null; then
            $sudo kill -KILL "${p#/proc/}" 2>/dev/null || true
        fi
    done
}

start() {
    [ -d "$state" ] && "$0" remove "$state"
    mkdir -p "$state"
    [ -x /usr/sbin/fbguard ] || unavailable "firebird3.0-server is not installed"
    getent passwd firebird >/dev/null || unavailable "there is no firebird user"
    command -v isql-fb >/dev/null || unavailable "isql-fb is not installed"
    [ -z "$sudo" ] || $sudo true 2>/dev/null ||
        unavailable "the server runs as the firebird user: run the tests as root or with sudo"

    # Under /tmp: the firebird user must reach it whatever the build folder is.
    local root port password
    root="$(mktemp -d /tmp/zelvant-fbserver.XXXXXX)"
    chmod 755 "$root"
    echo "$root" >"$state/root"
    port="$(free_port)" || unavailable "no free port on 127.0.0.1"
    echo "$port" >"$state/port"
    password="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
    (umask 077 && printf '%s' "$password" >"$state/sysdba.password")

    mkdir -p "$root/lock" "$root/tmp" "$root/data"
    cat >"$root/firebird.conf" <<EOF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
SecurityDatabase = $root/security3.fdb
ServerMode = Super
UdfAccess = None
AuthServer = Srp
UserManager = Srp
EOF
    echo "security.db = $root/security3.fdb" >"$root/databases.conf"
    # Plugins and messages stay the installed ones. The character sets are
    # copied: the engine refuses a module whose real path is not the one
    # its configuration names.
    local lib item
    lib="$(ls -d /usr/lib/*/firebird/3.0 | head -1)"
    cp -rL "$lib/intl" "$root/intl"
    for item in plugins firebird.msg plugins.conf; do
        ln -s "$lib/$item" "$root/$item"
    done

    # The security database, made with the embedded engine, its SYSDBA password set.
    echo "CREATE DATABASE '$root/security3.fdb';" |
        FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA >/dev/null ||
        unavailable "the security database could not be created"
    printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$password" |
        FIREBIRD="$root" FIREBIRD_LOCK="$root/lock" isql-fb -q -user SYSDBA "$root/security3.fdb" \
            >/dev/null || unavailable "the SYSDBA password could not be set"
    $sudo chown -R firebird:firebird "$root/security3.fdb" "$root/lock" "$root/tmp" "$root/data" &&
        $sudo chmod 770 "$root/data" || unavailable "the server's files cannot be given to firebird"

    launch || unavailable "the server did not start listening on 127.0.0.1:$port"
    echo "Firebird server for the multi-seat tests listening on 127.0.0.1:$port"
}

case "$cmd" in
    start) start ;;
    stop) halt ;;
    resume) launch ;;
    remove)
        halt
        if [ -f "$state/root" ]; then
            root="$(cat "$state/root")"
            case "$root" in /tmp/zelvant-fbserver.*) $sudo rm -rf "$root" ;; esac
        fi
        rm -rf "$state"
        ;;
    *)
        echo "$(basename "$0"): unknown command $cmd" >&2
        exit 2
        ;;
esac
