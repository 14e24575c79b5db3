# shellcheck shell=bash
# The time limits of the on-screen checks, sourced by every check. A check waits for what it
# expects to see, never for a fixed time; a limit only ends a wait that would otherwise last
# forever. A busy machine slows every step alike, so the limits grow with the load: by one more
# time the idle limit for each whole load per core. PELORIN_ONSCREEN_TIMEOUT (a whole factor, 1
# unless set) lengthens them further on a machine slower than its load shows, such as a virtual
# machine on shared cores.

# Prints the limit, in whole seconds, of a wait that an idle machine ends within the given seconds.
limit() {
  local factor=${PELORIN_ONSCREEN_TIMEOUT:-1} load cores
  if ! [[ $factor =~ ^[1-9][0-9]{0,2}$ ]]; then
    echo "PELORIN_ONSCREEN_TIMEOUT is not a whole factor from 1 to 999: $factor" >&2
    factor=1
  fi
  read -r load _ </proc/loadavg
  cores=$(nproc)
  echo $(($1 * factor * (${load%.*} / cores + 1)))
}
