# Sourced by the measuring scripts: a display of their own and a program in
# a window on it, typed to with xdotool (Debian packages xvfb and xdotool).

# start_display SCREEN: an Xvfb screen (e.g. 640x480) on a display number of
# its own, so that runs side by side do not meet; sets DISPLAY and own_x.
start_display() {
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "$1x24" 3>"$number" >/dev/null 2>&1 &
    own_x=$!
    tries=0
    while [ ! -s "$number" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=:$(cat "$number")
    rm -f "$number"
}

# start_program BINARY WORKDIR [KEY...]: starts it working in WORKDIR (a
# WORKDIR of - gives it none) with the words of ARGS after that, finds its
# window and types the keys half a second apart; sets pid and window.
start_program() {
    program_binary=$1
    program_dir=$2
    shift 2
    if [ "$program_dir" = - ]; then
        # shellcheck disable=SC2086
        SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program_binary" ${ARGS:-} >/dev/null 2>&1 &
    else
        # shellcheck disable=SC2086
        SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program_binary" --dir "$program_dir" ${ARGS:-} >/dev/null 2>&1 &
    fi
    pid=$!
    sleep 2
    window=$(xdotool search --sync --pid "$pid" 2>/dev/null | head -1 || true)
    for key in "$@"; do
        xdotool key --window "$window" "$key"
        sleep 0.5
    done
}
