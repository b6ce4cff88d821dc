# shellcheck shell=bash
# Sourced by the bench scripts that open a window, as `. bench/xvfb.sh N`:
# keeps $DISPLAY, else starts a private Xvfb on display :N (its pid in $xvfb,
# for the caller's EXIT trap to stop) and waits until it answers.
if [ -z "${DISPLAY:-}" ]; then
    Xvfb ":$1" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    # shellcheck disable=SC2034  # read by the caller's EXIT trap
    xvfb=$!
    export DISPLAY=":$1"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
