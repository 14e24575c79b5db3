# shellcheck shell=bash
# The time limits of the on-screen checks, sourced by every check. A check waits for what it
# expects to see, never for a fixed time; a limit only ends a wait that would otherwise last
# forever. A busy machine slows every step alike, so the limits grow with the load: by one more
# time the idle limit for each whole load per core. PELORIN_ONSCREEN_TIMEOUT (a whole factor, 1
# unless set) lengthens them further on a machine slower than its load shows, such as a virtual
# machine on shared cores.

#
# ctest stops a check that outlasts its own limit (PELORIN_CHECK_LIMIT, in seconds, which the build
# gives every check) without a word of what it waited for. So no wait runs on to within a minute of
# that limit, counted from the check's start: it ends there with its own message.

# Prints the limit, in whole seconds, of a wait that an idle machine ends within the given seconds.
limit() {
  local factor=${PELORIN_ONSCREEN_TIMEOUT:-1} load cores seconds left
  if ! [[ $factor =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "PELORIN_ONSCREEN_TIMEOUT is not a whole factor from 1 to 999: $factor" >&2
    factor=1
  fi
  read -r load _ </proc/loadavg
  cores=$(nproc)
  seconds=$(($1 * factor * (${load%.*} / cores + 1)))
  if [[ ${PELORIN_CHECK_LIMIT:-} =~ ^[1-9][0-9]{0,5}$ ]]; then
    left=$((PELORIN_CHECK_LIMIT - 60 - SECONDS))
    [ "$left" -ge 1 ] || left=1
    [ "$seconds" -le "$left" ] || seconds=$left
  fi
  echo "$seconds"
}
