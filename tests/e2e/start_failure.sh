#!/bin/bash
# A start that fails its construction checks explains itself and exits with status 1 instead of
# aborting. Usage: start_failure.sh APP_CONSOLE
console=$1
expect() { # expected-text args...
    local text=$1 out rc
    shift
    out=$("$console" "$@" 2>&1 </dev/null)
    rc=$?
    if [ "$rc" != 1 ] || [ "$out" != "VellVPN cannot start: $text" ]; then
        echo "expected status 1 and \"VellVPN cannot start: $text\", got $rc: $out"
        exit 1
    fi
}
token=test-pilot-token-0123456789abcdefghijkl
expect "The control plane requires HTTPS" \
    --api http://127.0.0.1:9 --ca /dev/null --pilot-token $token --preferences /nonexistent/p.json
expect "Invalid pilot invitation" \
    --api https://127.0.0.1:9 --ca /dev/null --pilot-token short --preferences /nonexistent/p.json
expect "the preferences store has no per-user folder" \
    --api https://127.0.0.1:9 --ca /dev/null --pilot-token $token
