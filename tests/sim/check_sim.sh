#!/usr/bin/env bash
# Runs tobrix-sim as a case file says and checks what it prints.
#
#   check_sim.sh TOBRIX_SIM CASE_FILE
#
# A case file holds one or more runs; all runs of a file share one fresh data
# folder (passed as --data), so a later run sees what an earlier one saved.
#   run ARGS...     run tobrix-sim with ARGS (a *.sim argument is taken from this folder)
#   stdin TEXT      feed TEXT (with \n for new lines) instead of a script file
#   file NAME TEXT  write TEXT (as it stands) into the data folder as NAME before the next run
#   rc N            the run's exit status
#   out LINE        a stdout line equal to LINE, after the previous `out` match
#   err LINE        a stderr line equal to LINE, after the previous `err` match
#   outmatch ERE    a stdout line matching the extended regular expression, after the previous match
#   noout TEXT      no stdout line contains TEXT
# Blank lines and lines starting with '#' are ignored.
set -u
sim=$1
case_file=$2
here=$(cd "$(dirname "$case_file")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tobrix-sim-check-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

failures=0
fail() { echo "FAIL ($case_file:$lineno): $*"; failures=$((failures + 1)); }

stdout_lines=() stderr_lines=()
out_pos=0 err_pos=0 rc=0 pending_stdin="" have_run=0

# Its arrays and positions are read through find_line's namerefs.
# shellcheck disable=SC2034
do_run() {
    local args=() a
    for a in "$@"; do
        if [[ $a == *.sim ]]; then args+=("$here/$a"); else args+=("$a"); fi
    done
    if [[ -n $pending_stdin ]]; then
        printf '%b' "$pending_stdin" | "$sim" --data "$work/data" "${args[@]}" >"$work/out" 2>"$work/err"
    else
        "$sim" --data "$work/data" "${args[@]}" >"$work/out" 2>"$work/err" </dev/null
    fi
    rc=$?
    mapfile -t stdout_lines <"$work/out"
    mapfile -t stderr_lines <"$work/err"
    out_pos=0 err_pos=0 pending_stdin="" have_run=1
}

# Finds `want` in the named array from position `pos` on; sets pos past it.
# With a fourth argument "regex", `want` is an extended regular expression.
find_line() {
    local -n lines=$1
    local -n pos=$2
    local want=$3 mode=${4:-whole} i
    for ((i = pos; i < ${#lines[@]}; i++)); do
        if [[ $mode == regex && ${lines[i]} =~ $want ]] || [[ $mode != regex && ${lines[i]} == "$want" ]]; then
            pos=$((i + 1))
            return 0
        fi
    done
    return 1
}

lineno=0
while IFS= read -r line || [[ -n $line ]]; do
    lineno=$((lineno + 1))
    [[ -z $line || $line == \#* ]] && continue
    word=${line%% *}
    rest=${line#"$word"}
    rest=${rest# }
    case $word in
        stdin) pending_stdin=$rest ;;
        file) printf '%s' "${rest#* }" >"$work/data/${rest%% *}" ;;
        run) read -r -a run_args <<<"$rest"; do_run "${run_args[@]}" ;;
        rc) [[ $rc == "$rest" ]] || fail "exit status $rc, expected $rest" ;;
        out) find_line stdout_lines out_pos "$rest" || fail "no stdout line (in order): $rest" ;;
        outmatch) find_line stdout_lines out_pos "$rest" regex || fail "no stdout line (in order) matching: $rest" ;;
        err) find_line stderr_lines err_pos "$rest" || fail "no stderr line (in order): $rest" ;;
        noout)
            for l in "${stdout_lines[@]}"; do
                [[ $l == *"$rest"* ]] && { fail "stdout has: $l"; break; }
            done ;;
        *) fail "unknown directive '$word'" ;;
    esac
done <"$case_file"

if ((failures > 0)); then
    echo "--- stdout of the last run:"; cat "$work/out"
    echo "--- stderr of the last run:"; cat "$work/err"
    exit 1
fi
((have_run)) || { echo "FAIL: $case_file runs nothing"; exit 1; }
exit 0
