#!/usr/bin/env bash
# The REPL under a pseudo-terminal: ravlo-shell runs in a detached tmux
# session with its own server socket and a scratch HOME (so that its history
# file is ours alone); we type into it with send-keys and read the screen
# with capture-pane.
#
#   repl_session.sh path/to/ravlo-shell [line-editing: ON|OFF]
#
# Exit status 77 (a skip for ctest) when tmux is missing or the shell was
# built without line editing.
set -u
shell=${1:?usage: repl_session.sh path/to/ravlo-shell [ON|OFF]}
shell=$(cd "$(dirname "$shell")" && pwd)/$(basename "$shell")
editing=${2:-ON}

if ! command -v tmux >/dev/null; then
  echo "SKIP: tmux is not installed"
  exit 77
fi
case $editing in
  ON | 1 | TRUE | YES | on | true | yes) ;;
  *) echo "SKIP: ravlo-shell was built without line editing (libedit)"; exit 77 ;;
esac

scratch=$(mktemp -d)
socket="ravlo-repl-$$"
session=repl
tmx() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1
  rm -rf "$scratch"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen
  echo "----------------"
  failures=$((failures + 1))
}

# The whole pane, scrollback included, with wrapped lines joined.
screen() { tmx capture-pane -p -J -S - -t "$session" 2>/dev/null; }

# Waits until the screen matches an extended regular expression: $2 looks
# 50 ms apart (100 if not given: 5 s).
wait_for() {
  local pattern=$1 steps=${2:-100} i
  for ((i = 0; i < steps; i++)); do
    screen | grep -Eq -- "$pattern" && return 0
    sleep 0.05
  done
  return 1
}

# Counts the screen lines that match.
count() { screen | grep -Ec -- "$1"; }

expect() {
  local what=$1 pattern=$2
  wait_for "$pattern" "${3:-100}" || fail "$what: no line matching /$pattern/"
}

# Types text (literally), then optional tmux key names.
type_keys() {
  local text=$1
  shift
  tmx send-keys -t "$session" -l -- "$text"
  (($# > 0)) && tmx send-keys -t "$session" "$@"
  return 0
}

cd "$scratch" || exit 1
# A session of the shell in a fresh window; the earlier one is gone.
start_session() {
  tmx kill-session -t "$session" >/dev/null 2>&1
  tmx new-session -d -s "$session" -x 120 -y 50 \
    "env -i HOME='$scratch' TERM=xterm-256color PATH='$PATH' '$shell'; echo REPL-EXITED \$?; sleep 30" || {
    echo "FAIL: cannot start tmux"
    exit 1
  }
  sleep 0.2
}
start_session

# 1. A computation printed.
type_keys 'print 6 * 7, BigInt(1) << 70' Enter
expect "computation" '^42 1180591620717411303424$'

# 2. Line editing: type, move left, insert, enter: 100 + 5 becomes 100 + 265.
type_keys 'print 100 + 5' Left
type_keys '26' Enter
expect "line editing" '^365$'

# 3. History: up arrow recalls the edited line; append a digit to show it
#    is the recalled text: print 100 + 2650.
type_keys '' Up
type_keys '0' Enter
expect "history" '^2750$'

# 4. A bare expression prints its value.
type_keys 'BigRat(1) / 3 + BigRat(1) / 6' Enter
expect "bare expression" '^1/2$'

# 5. help and classes. Nothing typed so far holds the words looked for: the
#    help names the loops, the class list each class (a line that starts
#    with its name, not a call) and methods.
type_keys 'help' Enter
expect "help" 'while'
type_keys 'classes' Enter
for name in BigInt BigRat BigFloat; do
  expect "classes" "^ *$name([^(]|\$)"
done
for method in swap getDenumerator setPrecision; do
  expect "classes" "$method"
done

# 6. An error is shown with its place (the operator, column 9), the line and
#    a caret, and the REPL goes on.
type_keys 'print 1 / BigInt(0)' Enter
expect "error message" ':[0-9]+:9: .*([Dd]ivision|zero)'
expect "error line" '^ *print 1 / BigInt\(0\)$'
expect "error caret" '^ *\^ *$'
type_keys 'print 12321 + 1' Enter
expect "after the error" '^12322$'

# 7. Variables live from one line to the next.
type_keys 'z = BigInt(99)' Enter
type_keys 'z *= z' Enter
type_keys 'print z' Enter
expect "variables" '^9801$'

# 8. A block over several lines: the REPL reads on until it is complete.
type_keys 'fn cube(n) {' Enter
type_keys '  return n * n * n' Enter
type_keys '}' Enter
type_keys 'print cube(BigInt(21))' Enter
expect "block over lines" '^9261$'

# 9. Ctrl-C while a line runs stops it where it is, with an error, and the
#    REPL goes on; Ctrl-C at the prompt drops what was typed and gives a
#    fresh prompt.
type_keys 'while 1 { }' Enter
sleep 0.3
tmx send-keys -t "$session" C-c
expect "interrupt" ':[0-9]+:[0-9]+: error: interrupted$'
type_keys 'print 4000 + 321' Enter
expect "after the interrupt" '^4321$'
type_keys 'print 777 + 1'
sleep 0.2
tmx send-keys -t "$session" C-c
type_keys 'print 5 * 11' Enter
expect "after Ctrl-C at the prompt" '^55$'
(($(count '^778$') == 0)) || fail "Ctrl-C at the prompt: the dropped line ran"

# 10. A line that ends early goes on at the continuation prompt: a trailing
#     operator, a trailing comma, an open string; an error in the second
#     line names that line.
type_keys 'w = 1000 +' Enter
expect "continuation prompt" '^   \.\.\. $'
type_keys '234' Enter
type_keys 'print w,' Enter
type_keys 'w + 1' Enter
expect "trailing operator and comma" '^1234 1235$'
type_keys 'print "ab' Enter
type_keys 'cd"' Enter
expect "open string" '^cd$'
type_keys 'v = (1 +' Enter
type_keys ') 2' Enter
expect "error on the second line" ':[0-9]+:1: error: expected an expression, found '"'"'\)'"'"'$'

# 11. _ is the value shown last.
type_keys 'BigInt(11) * 11' Enter
expect "a value shown" '^121$'
type_keys '_ + 1000' Enter
expect "_" '^1121$'

# 12. Tab completes a name (a variable defined so far) and a method of a
#     variable's class.
type_keys 'longname = BigInt(77)' Enter
type_keys 'print longn' Tab
type_keys ' + 1' Enter
expect "completion of a name" '^78$'
type_keys 'print longname.getB' Tab
type_keys '()' Enter
expect "completion of a method" '^10$'

# 13. Ctrl-C during one long call into the plug-in (a product of two
#     200-million-bit numbers): it is reported when the call returns, and the
#     line typed meanwhile runs.
type_keys 'huge = (BigInt(1) << 200000000) - 1' Enter
type_keys 'sq = huge * huge' Enter
sleep 0.3
tmx send-keys -t "$session" C-c
type_keys 'print 9000 + 9' Enter
expect "interrupt during a call" '^ *sq = huge \* huge$' 400
expect "interrupt during a call" ':[0-9]+:1: error: interrupted$' 400
expect "the line typed during the call" '^9009$' 400

# 14. End of input (Ctrl-D) ends the REPL with status 0.
tmx send-keys -t "$session" C-d
expect "end of input" 'REPL-EXITED 0'

# 15. History across sessions: the file under HOME holds the lines, and a
#     new session recalls the last one with the up arrow.
[[ -s $scratch/.ravlo_history ]] || fail "history: no file under HOME"
grep -q '9000' "$scratch/.ravlo_history" || fail "history: the last line is not in the file"
start_session
type_keys '' Up
type_keys '0' Enter
expect "history of the last session" '^9090$'
tmx send-keys -t "$session" C-d
expect "end of the second session" 'REPL-EXITED 0'

if ((failures)); then
  echo "$failures REPL check(s) failed"
  exit 1
fi
echo "REPL session: all checks passed"
