#!/usr/bin/env bash
# Builds the module and its simulated access point, starts the simulator on
# 127.0.0.1 and opens the module against it. Without a display the window runs
# under Xvfb and a screenshot is written to demo-screenshot.png.
pids=()

# The power, LAN and WLAN lights blink for about 0.7 s (24 steps of 30 ms)
# after each answer to the status poll, which reads sysDescr 2 s after the
# last answer, and rest in between. The simulator logs each get it serves
# (--verbose) to the file LMR_DEMO_SIM_LOG names: wait for the next poll's
# get, then LMR_DEMO_BLINK_SECONDS past it. Bounded: after 6 s without a poll
# the screenshot is taken all the same. Without a log it returns at once.
lmr_wait_for_resting_lights() {
    local log=${LMR_DEMO_SIM_LOG:-} pattern='lmr-sim: get \.?1\.3\.6\.1\.2\.1\.1\.1\.0( |$)'
    [ -n "$log" ] && [ -f "$log" ] || return 0
    local before now
    before=$(grep -cE "$pattern" "$log" || true)
    for _ in $(seq 1 60); do
        now=$(grep -cE "$pattern" "$log" || true)
        if [ "$now" -gt "$before" ]; then
            sleep "${LMR_DEMO_BLINK_SECONDS:-1}"
            return 0
        fi
        sleep 0.1
    done
    echo "No status poll seen; the lights may be caught blinking" >&2
}

# Stops the module as the platform does (SIGTERM) and waits for it, at most
# LMR_DEMO_STOP_SECONDS (then it is killed). Returns 0 when it ended cleanly,
# else its exit status (128 + the signal for one that crashed or was killed).
lmr_stop_module() {  # pid
    local app=$1 status=0
    kill -TERM "$app" 2>/dev/null || true
    for _ in $(seq 1 $(( ${LMR_DEMO_STOP_SECONDS:-15} * 10 ))); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app" 2>/dev/null && kill -KILL "$app" 2>/dev/null
    wait "$app" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "The module did not end cleanly when stopped (exit status $status)" >&2
    fi
    return "$status"
}

# Starts the command in the background, waits LMR_DEMO_SECONDS and a resting
# moment of the lights, writes a screenshot of the display to the file, and
# stops the module while its display still runs. A module that has already
# ended (a crash at start) fails the demo with its exit status (1 if that was
# 0), and so does one that does not end cleanly when stopped.
lmr_screenshot_of_running() {  # file, command...
    local shot=$1; shift
    "$@" &
    local app=$!
    pids+=($app)
    sleep "${LMR_DEMO_SECONDS:-4}"
    lmr_wait_for_resting_lights
    if ! kill -0 "$app" 2>/dev/null; then
        local status=0
        wait "$app" || status=$?
        echo "The module ended before the screenshot (exit status $status)" >&2
        [ "$status" -ne 0 ] || status=1
        return "$status"
    fi
    ${LMR_SCREENSHOT_COMMAND:-import -window root} "$shot"
    echo "Screenshot written to $shot"
    lmr_stop_module "$app"
}

# Sourced (by the scripts' tests) it only defines the functions above.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
lmr_install_deps

cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-demo -j"$(nproc)" --target lmr7300ap lmr_sim

exe=$PWD/build-demo/app/lmr7300ap
# The last started goes first: the module before its display and its device.
stop_all() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
}
cleanup() { stop_all; }
trap cleanup EXIT

args=()
if [ -x sim/run-sim.sh ]; then
    port=${LMR_SIM_PORT:-16161}
    state=$(mktemp -d "${TMPDIR:-/tmp}/lmr-demo.XXXXXX")
    cleanup() {
        stop_all
        rm -rf "$state"
    }
    # --verbose: the log shows each poll (lmr_wait_for_resting_lights).
    sim/run-sim.sh --port "$port" --build build-demo --verbose >"$state/sim.out" 2>&1 &
    pids+=($!)
    # The window reads its first answers at once: wait until the agent answers.
    for _ in $(seq 1 150); do
        grep -q "lmr-sim ready" "$state/sim.out" 2>/dev/null && break
        sleep 0.2
    done
    grep -q "lmr-sim ready" "$state/sim.out" || { cat "$state/sim.out" >&2; exit 1; }
    # The platform's registry names the configuration folder, whose per-device
    # file gives the agent port; it is read for every parameter after "/I".
    mkdir -p "$state/conf"
    printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvane\\Velkar5.1\\MibFile]\nPath=%s/\n' \
        "$state/conf" >"$state/registry.ini"
    printf '[Program Information]\nAgentPort=%s\nVersion=0\n' "$port" >"$state/conf/127.0.0.1.cfg"
    export LMR_REGISTRY_FILE=$state/registry.ini
    LMR_DEMO_SIM_LOG=$state/sim.out
    args=("/I127.0.0.1" "/Rtarnok" "/Wquembel")
fi
# The module keeps its SNMPv3 boots counter and its log in the program's
# folder when that is writable, else in $XDG_DATA_HOME/lmr7300ap (LMR_STATE_DIR
# names another folder), never in the current folder. It runs in the demo's
# state folder.
rundir=${state:-$PWD}

if [ -n "${DISPLAY:-}" ]; then
    env -C "$rundir" "$exe" "${args[@]}"
else
    disp=:$(( 90 + RANDOM % 9 ))
    Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    DISPLAY=$disp lmr_screenshot_of_running demo-screenshot.png env -C "$rundir" "$exe" "${args[@]}"
fi
