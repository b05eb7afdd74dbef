#!/usr/bin/env bash
# The throw-away PostgreSQL server of the hosted database's tests.
#
#   pg-server.sh start STATE SETUP.sql   a new server on a free port of 127.0.0.1, set up by
#                                        SETUP.sql, with a game login that has a password
#   pg-server.sh stop STATE              stops it and removes its files
#
# STATE (a folder of the build) receives "server.env": the administrator's connection string
# (over the Unix socket, no password) and the game's URI (over TCP, with a password). The server's
# files live in a temporary folder named in STATE/folder. A server left behind by an interrupted
# run is stopped before a new one starts.
#
# As root the server runs as the "postgres" user (initdb refuses root). When the server's
# programs are missing or the start fails, the tests that need the server fail under CI=true;
# elsewhere they are skipped, and STATE/unavailable says why.
set -euo pipefail

command=${1:?start or stop}
state=${2:?state folder}

runuser_program() {
  command -v runuser 2>/dev/null || { [ -x /usr/sbin/runuser ] && echo /usr/sbin/runuser; } ||
    { [ -x /sbin/runuser ] && echo /sbin/runuser; }
}

as_server_user() {
  if [ "$(id -u)" -eq 0 ]; then "$(runuser_program)" -u postgres -- "$@"; else "$@"; fi
}

bindir() {
  local dir
  dir=$(pg_config --bindir 2>/dev/null || true)
  if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then echo "$dir"; return; fi
  for dir in /usr/lib/postgresql/*/bin; do
    if [ -x "$dir/initdb" ]; then echo "$dir"; return; fi
  done
  return 1
}

stop() {
  if [ -f "$state/folder" ]; then
    local folder bin
    folder=$(cat "$state/folder")
    if [ -d "$folder/data" ] && bin=$(bindir); then
      as_server_user "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    fi
    case "$folder" in /tmp/fourseat-pg.*) rm -rf "$folder" ;; esac
  fi
  rm -rf "$state"
}

unavailable() {
  echo "pg-server: $1" >&2
  stop
  mkdir -p "$state"
  echo "$1" >"$state/unavailable"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 0
}

free_port() {
  perl -MIO::Socket::INET -e \
    'my $s = IO::Socket::INET->new(Listen => 1, LocalAddr => "127.0.0.1", LocalPort => 0) or exit 1;
     print $s->sockport, "\n";' 2>/dev/null || echo $((20000 + RANDOM % 40000))
}

random_word() { od -An -N12 -tx1 /dev/urandom | tr -d ' \n'; }

start() {
  local sql=${1:?setup file}
  stop
  local bin
  bin=$(bindir) || unavailable "no PostgreSQL server programs (initdb, pg_ctl); install the postgresql package"
  if [ "$(id -u)" -eq 0 ]; then
    id postgres >/dev/null 2>&1 || unavailable "running as root and there is no postgres user to run the server as"
    [ -n "$(runuser_program)" ] || unavailable "running as root and there is no runuser to run the server as postgres"
  fi

  local folder
  folder=$(mktemp -d /tmp/fourseat-pg.XXXXXX)
  mkdir -p "$state"
  echo "$folder" >"$state/folder"
  chmod 755 "$folder"
  local admin_password game_password
  admin_password=$(random_word)
  game_password=$(random_word)
  printf '%s\n' "$admin_password" >"$folder/pwfile"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$folder" "$folder/pwfile"; fi

  # The Unix socket trusts its users (the tests' administrator); TCP asks for a password.
  if ! as_server_user "$bin/initdb" -D "$folder/data" -U fourseat_admin --pwfile="$folder/pwfile" \
      --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --no-locale --no-sync --no-instructions \
      >"$folder/initdb.log" 2>&1; then
    cat "$folder/initdb.log" >&2
    unavailable "initdb failed"
  fi

  local port started=""
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    if as_server_user "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 30 \
        -o "-p $port -k $folder -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null 2>&1; then
      started=yes
      break
    fi
  done
  if [ -z "$started" ]; then
    cat "$folder/server.log" >&2 || true
    unavailable "the server did not start"
  fi

  local admin="host=$folder port=$port user=fourseat_admin dbname=postgres"
  if ! PGOPTIONS="-c client_min_messages=warning" "$bin/psql" -X -q -v ON_ERROR_STOP=1 -d "$admin" -f "$sql" >/dev/null ||
     ! PGOPTIONS="-c client_min_messages=warning" "$bin/psql" -X -q -v ON_ERROR_STOP=1 -d "$admin" \
         -c "CREATE ROLE fourseat_player LOGIN PASSWORD '$game_password' IN ROLE fourseat_game" >/dev/null; then
    unavailable "the server could not be set up from $sql"
  fi

  {
    echo "admin $admin"
    echo "game postgresql://fourseat_player:$game_password@127.0.0.1:$port/postgres"
    echo "password $game_password"
    echo "port $port"
  } >"$state/server.env"
  echo "pg-server: PostgreSQL on 127.0.0.1:$port, files in $folder"
}

case "$command" in
  start) start "${3:-}" ;;
  stop) stop ;;
  *) echo "usage: pg-server.sh start STATE SETUP.sql | stop STATE" >&2; exit 2 ;;
esac
