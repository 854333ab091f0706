#!/usr/bin/env bash
# xvfb_run.sh [-s "<server arguments>"] <command> [arguments...]
# Runs the command on an X server of its own and ends the server with it. Xvfb picks a free
# display itself (-displayfd) and says which once it accepts connections, so runs started at the
# same moment never meet on one display, and nothing waits a fixed time for the server. Clients
# need the server's cookie (XAUTHORITY); the command's exit status is the script's.
set -euo pipefail

server_args=()
if [[ ${1-} == -s ]]; then
  [[ $# -ge 2 ]] || { echo "xvfb_run.sh: -s needs the server's arguments" >&2; exit 2; }
  read -r -a server_args <<<"$2"
  shift 2
fi
if [[ $# -lt 1 ]]; then
  echo "usage: xvfb_run.sh [-s \"<server arguments>\"] <command> [arguments...]" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/zarvex-xvfb.XXXXXX")
server=
command_pid=
cleanup() {
  local status=$?
  set +e
  trap - EXIT INT TERM HUP
  if [[ -n $command_pid ]]; then
    kill -TERM "$command_pid" 2>/dev/null
    wait "$command_pid" 2>/dev/null
  fi
  if [[ -n $server ]]; then
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server takes every cookie of its file whatever display the entry names; clients look the
# entry up by their display, added once the server has chosen it.
: >"$dir/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$dir/auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$dir/display"
Xvfb -displayfd 3 -nolisten tcp -auth "$dir/auth" "${server_args[@]}" \
  3>"$dir/display" </dev/null >"$dir/server.log" 2>&1 &
server=$!
number=
read -r -t 120 number <"$dir/display" || true
if [[ ! $number =~ ^[0-9]+$ ]]; then
  echo "xvfb_run.sh: the X server did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi
xauth -q -f "$dir/auth" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
export DISPLAY=":$number" XAUTHORITY="$dir/auth"

# In the background so that a signal to this script ends the command and the server at once.
# A script's background commands start with SIGINT and SIGQUIT ignored: the command gets them
# as a command run in the foreground does (a program's Ctrl+C is tested through this).
status=0
env --default-signal=INT,QUIT "$@" <&0 &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=
exit "$status"
