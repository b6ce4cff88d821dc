#!/usr/bin/env bash
# A throw-away PostgreSQL server for the board's tests, in a folder of its own:
#   postgresql.sh start STATE   initdb in a fresh folder under $TMPDIR, start the server
#                               on a free 127.0.0.1 port; STATE gets its url, then the folder
#   postgresql.sh stop STATE    stop it, remove the folder and STATE
# As root (CI) the server runs as the unprivileged user "nobody" (PostgreSQL
# refuses to run as root), so its folder is under /tmp, not in a build tree
# that nobody may not reach. Without Debian's postgresql STATE holds "skip"
# and why; the tests that need the server then skip with that line.
set -euo pipefail
what=${1:?start or stop}
state=${2:?state file}

as_server() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    "$@"
  fi
}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
case $what in
  start)
    # A server this state file still names (a run killed before its cleanup) goes first.
    bash "$0" stop "$state" 2>/dev/null || true
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
      printf 'skip\nno PostgreSQL server installed (Debian'"'"'s postgresql)\n' >"$state"
      exit 0
    fi
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-postgresql-XXXXXX")
    chmod 755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$dir"; fi
    as_server "$bin/initdb" -D "$dir/data" -U tobrix --auth=trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1
    # A free port: the kernel picks one, which the server then takes.
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >/dev/null
    printf '%s\n%s\n' "postgresql://tobrix@127.0.0.1:$port/postgres" "$dir" >"$state"
    # Should the run that started it be killed before it stops it (CTest's
    # cleanup never comes then), the server goes with that run all the same.
    owner=$PPID
    (
      while kill -0 "$owner" 2>/dev/null; do sleep 5; done
      [ -f "$dir/data/postmaster.pid" ] && as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop
      rm -rf "$dir"
    ) </dev/null >/dev/null 2>&1 &
    ;;
  stop)
    dir=$(sed -n 2p "$state" 2>/dev/null || true)
    if [ -n "$bin" ] && [ -n "$dir" ] && [ -f "$dir/data/postmaster.pid" ]; then
      as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null || true
    fi
    case $dir in */tobrix-postgresql-*) rm -rf "$dir" ;; esac
    rm -f "$state"
    ;;
  *)
    echo "postgresql.sh: start or stop, not $what" >&2
    exit 2
    ;;
esac
