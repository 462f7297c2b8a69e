# Checks and the app console's driver, shared by the whole-system cases on Linux and under Wine.
# The console runs with its input on file descriptor APP_W, its answers on APP_R and its
# standard error in $WORK/app.err.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

log() { echo "[$(date +%T.%3N)] $*"; }

expect_eq() {
    [ "$1" = "$2" ] || fail "expected
  $2
got
  $1"
}

# app COMMAND: runs one controller action and prints the state line it answers with.
app() {
    local line
    printf '%s\n' "$1" >&"$APP_W"
    IFS= read -r -t 120 line <&"$APP_R" || fail "no answer from the app to $1: $(tail -n 5 "$WORK/app.err")"
    line=${line%$'\r'} # a Windows console ends its lines with CR LF
    log "app: $line" >&2
    jq -e 'has("failure") | not' >/dev/null <<<"$line" || fail "the app failed on $1: $line"
    printf '%s\n' "$line"
}

# field STATE FILTER: one value of a state line, as jq prints it raw.
field() { jq -r "$2" <<<"$1"; }

expect_field() { expect_eq "$(field "$1" "$2")" "$3"; }
