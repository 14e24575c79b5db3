# shellcheck shell=bash
# The steps of the checks that watch a run of the solving check's program, sourced after
# session.sh: waiting for its reports on out.txt, photographing the progress pane and resuming a
# run that broke off. The check keeps the main frame's id in `frame`.

# Waits until the program's report has a line matching the pattern:
#   reported <pattern> [<seconds of an idle machine, 600 unless given> [<pattern of an earlier line>]]
# With the earlier line given, only what the program reported from that line on counts. The wait is
# measured in time, not in tries, which a loaded machine makes last many times longer; when it runs
# out it says what it waited for and what the program reported last.
reported() {
  local seconds deadline
  seconds=$(limit "${2:-600}")
  deadline=$((SECONDS + seconds))
  step "waiting for the report '$1'${3:+ after '$3'} (at most $seconds s)"
  while [ "$SECONDS" -lt "$deadline" ]; do
    if [ -n "${3:-}" ]; then
      sed -n "/$3/,\$p" out.txt | grep -Eq "$1" && return 0
    else
      grep -Eq "$1" out.txt && return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the report '$1'"
    sleep 0.1
  done
  fail "the program never reported '$1'${3:+ after '$3'} within $seconds s; its last line: '$(tail -n 1 out.txt)'"
}

# Photographs the screen as <name>.png and the frame's right third, where the progress pane is, as
# <name>-pane.png.
pane_shot() {
  eval "$(xdotool getwindowgeometry --shell "$frame" | sed 's/^/FRAME_/')"
  import -window root "$1.png"
  convert "$1.png" -crop "$((FRAME_WIDTH / 3))x${FRAME_HEIGHT}+$((FRAME_X + FRAME_WIDTH * 2 / 3))+${FRAME_Y}" +repage \
    "$1-pane.png"
}

# The pixels of the photograph in the colour.
count() {
  convert "$1" txt:- | grep -c "$2" || true
}

# Photographs a run that broke off as <name>.png and <name>-pane.png: the pane must show the entry
# stopped with its cause (white text on the diagram's black), and the document window beside it
# the structure and the diagram again, not a blank area.
await_pane_cause() {
  local attempt colours
  for attempt in $(seq 300); do
    pane_shot "$1"
    [ "$(count "$1-pane.png" '#FFFF00')" -gt 40 ] && [ "$(count "$1-pane.png" '#FFFFFF')" -gt 1500 ] && break
    sleep 0.1
  done
  [ "$(count "$1-pane.png" '#FFFFFF')" -gt 1500 ] || fail "the pane shows no cause (see $work/$1-pane.png)"
  for attempt in $(seq 600); do
    import -window root "$1.png"
    colours=$(convert "$1.png" -crop "$((FRAME_WIDTH * 2 / 3))x$((FRAME_HEIGHT - 120))+${FRAME_X}+$((FRAME_Y + 100))" \
      +repage -unique-colors -format %w info:)
    [ "$colours" -gt 50 ] && break
    sleep 0.1
  done
  [ "$colours" -gt 50 ] || fail "the document window is blank after the run broke off (see $work/$1.png)"
}

# Resumes the run stopped in the seed with F7 and Yes to the question whether to resume.
resume_with_f7() {
  local attempt wait question
  step "resuming with F7 and Yes"
  resumed() {
    sed -n "/stopped seed $1/,\$p" out.txt | grep -Eq "^run 0 running seed $1( at|\$)"
  }
  for attempt in $(seq 10); do
    resumed "$1" && break
    focus_frame
    xdotool key --clearmodifiers F7
    # The question whether to resume: the program's own name, beside the frame.
    question=
    for wait in $(seq 100); do
      question=$(named '^Pelorin$' | grep -vx "$frame" | head -1 || true)
      [ -n "$question" ] && break
      sleep 0.1
    done
    [ -z "$question" ] || dismiss "$question" Return
    for wait in $(seq 50); do
      resumed "$1" && break 2
      sleep 0.1
    done
  done
  resumed "$1" || fail "F7 and Yes did not resume the run"
}
