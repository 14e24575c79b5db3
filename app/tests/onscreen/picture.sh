# shellcheck shell=bash
# What the on-screen checks of the structure picture share, sourced by them after session.sh: a
# square of the picture photographed, its colours and light measured, and waits until it changes
# and comes to rest. The check sets the square's middle (cx, cy) and half width (half) on the
# screen, `work` for the messages and `pid` for the program.

photograph() {
  import -window root -crop "$((2 * half))x$((2 * half))+$((cx - half))+$((cy - half))" +repage "$1"
}
# The share (per ten thousand) of the square's pixels in clear colours: the green chlorine atoms.
coloured() {
  convert "$1" -alpha off -colorspace HSL -channel G -separate -threshold 40% -format '%[fx:int(10000*mean+0.5)]' info:
}
# The pixels in which two photographs differ.
differing() {
  compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 || true
}
# The width of what stands on the picture's black ground.
extent() {
  convert "$1" -fuzz 10% -trim -format '%w' info:
}
# Photographs the square as the name until the test, given the photograph's name last, passes
# (60 seconds at most on an idle machine: limit.sh).
await_shot() {
  local name=$1 message=$2 deadline=$((SECONDS + $(limit 60)))
  shift 2
  while [ "$SECONDS" -lt "$deadline" ]; do
    photograph "$name"
    "$@" "$name" && return 0
    sleep 0.1
  done
  fail "$message (see $work/$name)"
}
# Whether the second photograph differs from the first by more than 500 pixels.
changed_from() {
  [ "$(differing "$1" "$2")" -gt 500 ]
}
# Photographs the square as the name until it differs from the reference by more than 500 pixels.
await_change() {
  await_shot "$1" "$3" changed_from "$2"
}

# The processor time, in ticks of 10 ms, the program (pid) has used so far.
program_ticks() {
  local fields
  # The name in brackets may hold spaces: the fields are counted after the last bracket.
  read -ra fields < <(sed 's/.*) //' "/proc/$pid/stat")
  echo $((fields[11] + fields[12]))
}

# Photographs the square as the name until it has not changed for a second while the program has
# been idle (used less than 50 ms of processor time): every redraw asked for has been done. A busy
# machine can take longer for one frame than for a photograph, so agreeing photographs alone are
# not enough (60 seconds at most on an idle machine: limit.sh).
await_still() {
  local deadline=$((SECONDS + $(limit 60))) since ticks
  photograph "$1"
  since=$(date +%s%N)
  ticks=$(program_ticks)
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.1
    cp "$1" previous.png
    photograph "$1"
    if [ "$(differing previous.png "$1")" -ne 0 ]; then
      since=$(date +%s%N) ticks=$(program_ticks)
    elif [ $(($(date +%s%N) - since)) -ge 1000000000 ]; then
      [ $(($(program_ticks) - ticks)) -lt 5 ] && return 0
      since=$(date +%s%N) ticks=$(program_ticks)
    fi
  done
  fail "the picture did not come to rest (see $work/$1)"
}

# The share (per ten thousand) of the square's light pixels: the splash screen while it stands over
# the picture.
light_share() {
  convert "$1" -alpha off -colorspace Gray -threshold 85% -format '%[fx:int(10000*mean+0.5)]' info:
}

# The share (per ten thousand) of the square's pixels that stand out from the black ground.
drawn() {
  convert "$1" -alpha off -colorspace Gray -threshold 20% -format '%[fx:int(10000*mean+0.5)]' info:
}

# Photographs the square as the name until the measure (coloured or drawn) finds the structure
# and nothing stands over it any longer, such as the splash screen (60 seconds at most on an idle machine: limit.sh).
await_picture() {
  local deadline=$((SECONDS + $(limit 60)))
  while [ "$SECONDS" -lt "$deadline" ]; do
    photograph "$1"
    [ "$("$2" "$1")" -gt 5 ] && [ "$(light_share "$1")" -lt 1500 ] && return 0
    sleep 0.1
  done
  [ "$("$2" "$1")" -gt 5 ] || fail "the picture shows no structure (see $work/$1)"
  fail "a window stays over the picture (see $work/$1)"
}
