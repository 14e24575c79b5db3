# shellcheck shell=bash
# The steps of the checks that watch a run of the solving check's program, sourced after
# session.sh: waiting for its reports on out.txt, photographing the progress pane and resuming a
# run that broke off. The check keeps the main frame's id in `frame`.

# Waits until the program's report has a line matching the pattern:
#   reported <pattern> [<seconds of an idle machine, 600 unless given> [<pattern of an earlier line>]]
# With the earlier line given, only what the program reported from that line on counts. When the
# wait runs out it says what it waited for and what the program reported last.
reported() {
  await "${2:-600}" "the report '$1'${3:+ after '$3'}" report_has "$1" "${3:-}" ||
    fail "the program never reported '$1'${3:+ after '$3'}; its last line: '$(tail -n 1 out.txt)'"
}
# Whether the program's report has a line matching the pattern, from the line matching the second
# pattern on when that is not empty.
report_has() {
  if [ -n "$2" ]; then
    sed -n "/$2/,\$p" out.txt | grep -Eq "$1"
  else
    grep -Eq "$1" out.txt
  fi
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
  # White text without the yellow mark, seen until the end of the wait, will do.
  await 120 "the pane's cause" pane_shows_cause "$1" || [ "$(count "$1-pane.png" '#FFFFFF')" -gt 1500 ] ||
    fail "the pane shows no cause (see $work/$1-pane.png)"
  await 120 "the document window's structure and diagram" document_window_drawn "$1" ||
    fail "the document window is blank after the run broke off (see $work/$1.png)"
}
# Photographs the pane as <name>-pane.png: whether it shows an entry's cause, white text on the
# diagram's black, beside the entry's yellow.
pane_shows_cause() {
  pane_shot "$1"
  [ "$(count "$1-pane.png" '#FFFF00')" -gt 40 ] && [ "$(count "$1-pane.png" '#FFFFFF')" -gt 1500 ]
}
# Photographs the screen as <name>.png: whether the frame beside the pane holds more than a blank
# area's few colours.
document_window_drawn() {
  local colours
  import -window root "$1.png"
  colours=$(convert "$1.png" -crop "$((FRAME_WIDTH * 2 / 3))x$((FRAME_HEIGHT - 120))+${FRAME_X}+$((FRAME_Y + 100))" \
    +repage -unique-colors -format %w info:)
  [ "$colours" -gt 50 ]
}

# Resumes the run stopped in the seed with F7 and Yes to the question whether to resume.
resume_with_f7() {
  local attempt question
  step "resuming with F7 and Yes"
  resumed() {
    sed -n "/stopped seed $1/,\$p" out.txt | grep -Eq "^run 0 running seed $1( at|\$)"
  }
  # The question whether to resume: the program's own name, beside the frame.
  asked() {
    question=$(named '^Pelorin$' | grep -vx "$frame" | head -1 || true)
    [ -n "$question" ]
  }
  for attempt in $(seq 10); do
    resumed "$1" && break
    focus_frame
    xdotool key --clearmodifiers F7
    question=
    await 10 "the question whether to resume" asked || true
    [ -z "$question" ] || dismiss "$question" Return
    await 5 "seed $1 running again" resumed "$1" && break
  done
  resumed "$1" || fail "F7 and Yes did not resume the run"
}
