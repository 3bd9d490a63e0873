# Sourced by the scripts that play the demo's sound into a PulseAudio server of their own: the
# sound tests and the sync measurement (bench/av_sync.sh). Expects $work (a scratch folder) and
# a fail function; sets pulse_pid, for cleanup.
#   start_sound_server   PulseAudio as a daemon of this run only, with a null sink, "sync", as
#                        the default output (its monitor, sync.monitor, records what it plays);
#                        the environment points every client at it and at nothing else
#   sink_suspended       true while the null sink is suspended (pactl suspend-sink sync 1|0)

start_sound_server() {
    export PULSE_RUNTIME_PATH="$work/pulse" PULSE_STATE_PATH="$work/pulse" HOME="$work"
    export PULSE_SERVER="unix:$work/pulse/native"
    mkdir -p "$work/pulse"
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
        --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
        --load="module-null-sink sink_name=sync rate=44100" \
        --load="module-always-sink" 2>"$work/pulse.log" &
    pulse_pid=$!
    for _ in $(seq 200); do
        pactl info >/dev/null 2>&1 && break
        kill -0 "$pulse_pid" 2>/dev/null || fail "PulseAudio did not start: $(tail -n3 "$work/pulse.log")"
        sleep 0.05
    done
    pactl set-default-sink sync || fail "no null sink"
}

sink_suspended() {
    [[ $(pactl list sinks short | awk '$2 == "sync" {print $NF}') == SUSPENDED ]]
}
