# shellcheck shell=bash
# The steps the program's on-screen checks share, sourced by them: finding windows, choosing menu
# entries from the keyboard and ending the program, on a virtual X screen without a window manager.
# A busy machine is the rule here, not the exception: every step waits on what it expects to see,
# and a key that a menu did not take is pressed again. The check sets `check_name` for its messages
# and keeps the program's process id in `pid`, its output in out.txt and err.txt.

. "$(dirname "${BASH_SOURCE[0]}")/../../../platform/wx/tests/onscreen/limit.sh"

pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true' EXIT

# Ends the check with the reason, the screen as it stood (failed.png) and the program's recent output.
fail() {
  import -window root failed.png 2>/dev/null || true
  echo "${check_name:-onscreen check}: $*" >&2
  echo "--- the screen: $PWD/failed.png; the program's last output" >&2
  tail -n 60 out.txt >&2 2>/dev/null || true
  echo "--- its last error output" >&2
  tail -n 40 err.txt >&2 2>/dev/null || true
  exit 1
}

# The names of the windows shown now, on one line: what a wait for a window saw last.
shown_names() {
  local id names=
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    names+="'$(xdotool getwindowname "$id" 2>/dev/null || true)' "
  done
  echo "${names:-none}"
}

# Names the step the check has reached on its error output, which ctest shows when the check fails
# or runs out of time.
step() {
  echo "${check_name:-onscreen check}: $*" >&2
}

# The shown windows whose names match, case and all: xdotool matches names without regard to
# case, and the toolkit names its passing helpers (the windows of an open menu) after the program.
named() {
  local id name
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    [[ $name =~ $1 ]] && echo "$id"
  done
  return 0
}

# Prints the id of a shown window whose name matches, or fails when none shows within the limit of
# the seconds (60 unless given: the sanitized program starts slowly on a busy machine), or at once
# when the program has ended (it could not reach the screen, say); while the program is being ended
# (exit_program), its end only makes the search come back empty. A search can fail when a window
# goes while it runs (the splash screen): it is tried again.
ending=
window() {
  local id seconds
  seconds=$(limit "${2:-60}")
  local deadline=$((SECONDS + seconds))
  step "waiting for the window '$1'"
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(named "$1" | head -1)
    [ -n "$id" ] && echo "$id" && return 0
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      [ -z "$ending" ] || return 1
      fail "the program ended without the window '$1'"
    fi
    sleep 0.1
  done
  fail "no window '$1' within $seconds s; shown were: $(shown_names)"
}

# Waits until the command succeeds, trying it every tenth of a second (every `await_every` seconds
# when that is set), for at most the limit of the seconds an idle machine needs:
#   await <seconds> <what is waited for> <command> [<argument>...]
# The wait is measured in time, not in tries, which a loaded machine makes last many times longer.
# It names what it waits for; the program's end (`pid`) meanwhile fails the check at once, saying
# so; when the time runs out it says so and returns 1, for the caller's own message. The command
# runs in the check's own shell, so that it can keep what it found in the check's variables.
await() {
  local await_seconds await_until await_what=$2
  await_seconds=$(limit "$1")
  shift 2
  await_until=$((SECONDS + await_seconds))
  step "waiting for $await_what (at most $await_seconds s)"
  while [ "$SECONDS" -lt "$await_until" ]; do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $await_what"
    sleep "${await_every:-0.1}"
  done
  # The last try can come after a slow command took the time.
  "$@" && return 0
  step "gave up waiting for $await_what after $await_seconds s"
  return 1
}

# Whether a window whose name matches is shown now. A search fails when some window goes while it
# runs: a failed search is tried again.
shown() {
  local try
  for try in 1 2 3; do
    [ -n "$(named "$1")" ] && return 0
    sleep 0.1
  done
  return 1
}

# Whether the window of that id and name is no longer shown. The toolkit can give the next dialog
# the window the closed one had: under another name it is another window.
gone() {
  ! xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" ||
    [ "$(xdotool getwindowname "$1" 2>/dev/null)" != "$2" ]
}

# Presses the key in the shown window until the window has gone (a key can come before the window
# takes it). From the sixth try on, a click on the window's top left corner, inside its frame and
# away from its controls, comes first: a busy machine can leave the toolkit believing another of
# its windows has the keyboard.
dismiss() {
  # shellcheck disable=SC2034 # the geometry sets them all
  local attempt geometry X Y WIDTH HEIGHT SCREEN WINDOW name until
  step "closing the window $1 with $2"
  name=$(xdotool getwindowname "$1" 2>/dev/null) || return 0
  for attempt in $(seq 40); do
    gone "$1" "$name" && return 0
    if [ "$attempt" -gt 5 ] && geometry=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null); then
      eval "$geometry"
      xdotool mousemove $((X + 4)) $((Y + 4)) click 1 2>/dev/null || true
    fi
    xdotool windowfocus --sync "$1" key "$2" 2>/dev/null || true
    # The key goes again only once the window had time to go: a second key while the first one is
    # still closing it reaches the window that takes the keyboard back, and closes that too.
    until=$((SECONDS + $(limit 2)))
    while [ "$SECONDS" -lt "$until" ]; do
      gone "$1" "$name" && return 0
      sleep 0.1
    done
  done
  fail "the window $1 did not go with $2"
}

# The main frame's name: the program's, after the document's when one is open.
frame_name='^(Pelorin|.* - Pelorin)$'

# A click on the frame's status bar gives it the keyboard (there is no window manager to do it).
# The frame found can go before its geometry is asked (the program renames or remakes it while it
# opens a document): it is looked for again. Fails when the program ends meanwhile (exit_program).
focus_frame() {
  # shellcheck disable=SC2034 # the geometry sets them all
  local attempt frame geometry X Y WIDTH HEIGHT SCREEN WINDOW
  for attempt in $(seq 300); do
    frame=$(window "$frame_name") || return 1
    if geometry=$(xdotool getwindowgeometry --shell "$frame" 2>/dev/null); then
      eval "$geometry"
      xdotool mousemove $((X + 100)) $((Y + HEIGHT - 10)) click 1
      return 0
    fi
    sleep 0.1
  done
  fail "the frame gave no geometry"
}

# The number of the toolkit's menus open now: windows of the menu type named after the program
# (`menu_name`, which a check of another program file than pelorin sets to that file's name).
menu_name=${menu_name:-'^pelorin$'}
open_menus() {
  local id count=0
  for id in $(xdotool search --onlyvisible --name "$menu_name" 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_MENU' && count=$((count + 1))
  done
  echo "$count"
}

# Waits until as many menus are open as asked for (10 seconds at most); fails quietly.
await_menus() {
  local attempt
  for attempt in $(seq 100); do
    [ "$(open_menus)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Closes every open menu with Escape.
close_menus() {
  local attempt
  for attempt in $(seq 20); do
    [ "$(open_menus)" -eq 0 ] && return 0
    xdotool key Escape
    await_menus 0 && return 0
  done
  fail "the menus do not close"
}

# Opens the menu under Alt with the letter, from the frame with no menu open: five times at most,
# as a busy machine can drop the key or close the menu before it shows. Fails quietly.
open_menu() {
  local attempt
  for attempt in $(seq 5); do
    close_menus
    focus_frame
    xdotool key --clearmodifiers "alt+$1"
    await_menus 1 && return 0
  done
  return 1
}

# Chooses a menu entry from the keyboard and prints the id of the window it opens:
#   choose <menu letter> <name of the window> <keys>...
# Alt with the letter opens the menu; each group of keys but the last opens one more submenu, the
# last chooses the entry. A menu on a busy machine can close without taking a key, or take it
# before it shows: the whole choice is made again until the window shows (five times at most). A
# chosen dialog can take long to come on a busy machine (the desktop's file chooser reads its
# folders first): the wait for it grows with the load, lest the next try close it as it comes.
choose() {
  local letter=$1 wanted=$2 attempt group level deadline
  shift 2
  step "choosing '$wanted' from the menu under Alt+$letter"
  for attempt in $(seq 5); do
    shown "$wanted" && break
    open_menu "$letter" || continue
    level=1
    for group in "$@"; do
      # shellcheck disable=SC2086
      xdotool key $group
      [ "$level" -lt $# ] || break
      level=$((level + 1))
      await_menus "$level" || continue 2
    done
    deadline=$((SECONDS + $(limit 15)))
    while [ "$SECONDS" -lt "$deadline" ]; do
      shown "$wanted" && break 2
      sleep 0.1
    done
  done
  window "$wanted" 1
}

# Ends the program with File > Exit and expects it to end well.
exit_program() {
  local attempt press status=0
  step "ending the program with File > Exit"
  # A program that took Exit may end while the menu is sought again.
  ending=1
  for attempt in $(seq 5); do
    # A program that took Exit may need a while to end (settings are saved, the sanitized build is
    # slow): only a program still standing after that gets the menu again.
    [ "$attempt" -eq 1 ] || ! timeout "$(limit 20)" tail --pid="$pid" -f /dev/null || break
    shown "$frame_name" || break
    close_menus
    focus_frame || break
    xdotool key --clearmodifiers alt+f
    await_menus 1 || continue
    # The menu may take the key only a moment after it shows.
    for press in $(seq 20); do
      xdotool key x
      timeout 1 tail --pid="$pid" -f /dev/null && break 2
      [ "$(open_menus)" -gt 0 ] || break
    done
  done
  timeout "$(limit 60)" tail --pid="$pid" -f /dev/null || fail "File > Exit did not end the program"
  wait "$pid" || status=$?
  pid= ending=
  [ $status = 0 ] || fail "the program ended with $status"
}

# The dark pixels of the window in the last photograph: drawn text, boxes and frames.
dark_in() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  convert screen.png -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -colorspace gray -threshold 40% -negate \
    -format '%[fx:int(w*h*mean+0.5)]' info:
}
# Photographs the screen until the window holds more dark pixels than given (60 seconds of real
# time) and prints their number.
await_dark() {
  local until=$((SECONDS + $(limit 60))) count
  while [ "$SECONDS" -lt "$until" ]; do
    import -window root screen.png
    count=$(dark_in "$1")
    [ "$count" -gt "$2" ] && echo "$count" && return 0
    sleep 0.1
  done
  return 1
}

# Runs the check's steps on the one program it started, in the order given: the step <name> is the
# check's function <name>_step. Every step names itself in its messages (a failure says which step
# it was) and says when it passed; a failed step ends the check, as the program's state is lost.
# The check's own name comes back for what follows the steps.
run_steps() {
  local name whole=$check_name
  for name in "$@"; do
    check_name="onscreen $name check"
    "${name}_step"
    echo "$check_name passed"
  done
  check_name=$whole
}

no_assertion() {
  ! grep -q 'toolkit assertion' err.txt || fail "the toolkit reported an assertion"
}
