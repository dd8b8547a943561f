# A real CardDAV server for the sync tests: Radicale on 127.0.0.1 with a
# temporary storage and no authentication, and vdirsyncer configured between
# a folder of cards and the server. Sourced after tests/e2e/lib.sh, whose
# temporary directory ($E2E_TMP) holds everything; the server is stopped when
# the test ends, however it ends.
#
#   start_radicale                   # sets RADICALE_URL, waits for the port
#   vdirsyncer_pair NAME DIR [CMD]   # a vdirsyncer configuration NAME: DIR <-> server,
#                                    # CMD resolving a card changed on both sides
#   vdirsyncer_sync NAME             # one bounded sync; a failure fails the test

# Bounded time for a whole vdirsyncer run (799 uploads on a loaded machine).
CARDDAV_TIMEOUT=${CARDDAV_TIMEOUT:-300}

stop_radicale() {
  local pid tries
  [ -s "$E2E_TMP/radicale.pid" ] || return 0
  pid=$(cat "$E2E_TMP/radicale.pid")
  kill "$pid" 2>/dev/null || true
  for ((tries = 0; tries < 100; tries++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$E2E_TMP/radicale.pid"
}
trap 'stop_radicale; e2e_cleanup' EXIT

start_radicale() {
  local storage="$E2E_TMP/radicale" port deadline
  # One address book, made beforehand: the server needs no MKCOL.
  mkdir -p "$storage/collection-root/test/contacts"
  echo '{"tag": "VADDRESSBOOK"}' >"$storage/collection-root/test/contacts/.Radicale.props"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  radicale --config "" --server-hosts "127.0.0.1:$port" --auth-type none --rights-type owner_only \
    --storage-filesystem-folder "$storage" >"$E2E_TMP/radicale.log" 2>&1 &
  echo $! >"$E2E_TMP/radicale.pid"
  RADICALE_URL="http://127.0.0.1:$port/test/contacts/"
  deadline=$((SECONDS + 30))
  until curl -s -o /dev/null -u test:x "$RADICALE_URL"; do
    kill -0 "$(cat "$E2E_TMP/radicale.pid")" 2>/dev/null || { cat "$E2E_TMP/radicale.log" >&2; fail "radicale ended"; }
    ((SECONDS < deadline)) || fail "radicale never listened on 127.0.0.1:$port"
    sleep 0.1
  done
}

vdirsyncer_pair() {
  local name=$1 dir=$2 resolution=""
  [ -n "${3:-}" ] && resolution="conflict_resolution = [\"command\", \"$3\", \"merge-cards\"]"
  mkdir -p "$dir" "$E2E_TMP/vdirsyncer-status-$name"
  cat >"$E2E_TMP/vdirsyncer-$name.conf" <<EOF
[general]
status_path = "$E2E_TMP/vdirsyncer-status-$name/"

[pair book]
a = "${name}_local"
b = "${name}_server"
collections = null
$resolution

[storage ${name}_local]
type = "filesystem"
path = "$dir/"
fileext = ".vcf"

[storage ${name}_server]
type = "carddav"
url = "$RADICALE_URL"
username = "test"
password = "x"
EOF
  HOME=$E2E_TMP timeout "$CARDDAV_TIMEOUT" vdirsyncer -c "$E2E_TMP/vdirsyncer-$name.conf" discover \
    >"$E2E_TMP/vdirsyncer-$name.log" 2>&1 </dev/null ||
    { cat "$E2E_TMP/vdirsyncer-$name.log" >&2; fail "vdirsyncer discover $name"; }
}

vdirsyncer_sync() {
  HOME=$E2E_TMP timeout "$CARDDAV_TIMEOUT" vdirsyncer -c "$E2E_TMP/vdirsyncer-$1.conf" sync \
    >"$E2E_TMP/vdirsyncer-$1.log" 2>&1 </dev/null ||
    { cat "$E2E_TMP/vdirsyncer-$1.log" >&2; fail "vdirsyncer sync $1"; }
}
