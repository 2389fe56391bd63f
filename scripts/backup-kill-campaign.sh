#!/bin/bash
# Kills dorvex-admin backup and restore with SIGKILL at random moments and checks what is left:
# the data folder must hold either the old pair of databases or the restored pair, never one of
# each, and every archive under its final name must restore whole.
#   scripts/backup-kill-campaign.sh [ADMIN] [KILLS]
# ADMIN defaults to build/bin/dorvex-admin, KILLS to 100 (half during backups, half during
# restores). Needs the sqlcipher shell to read the markers. Prints the figures; exit 1 on any fault.
set -u
ADMIN=$(realpath "${1:-build/bin/dorvex-admin}")
KILLS=${2:-100}
KEY=pelorintavk
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DATA=$WORK/data
ARCHIVES=$WORK/archives
export DORVEX_HOME=$WORK

marker() { # FILE TABLE COLUMN
    sqlcipher "$1" "PRAGMA key='$KEY';" "SELECT group_concat($3) FROM $2 WHERE $3 LIKE '状态%';" 2>/dev/null | tail -1
}
set_marker() { # the same state in both databases
    sqlcipher "$DATA/Sysinfo.mdb" "PRAGMA key='$KEY';" \
        "DELETE FROM Users WHERE UserName LIKE '状态%'; INSERT INTO Users (UserName, PassWord, UserType) VALUES ('$1', 'x', '查询用户');" >/dev/null
    sqlcipher "$DATA/Varnolt.MDB" "PRAGMA key='$KEY';" \
        "DELETE FROM NM_007 WHERE GQMC LIKE '状态%'; INSERT INTO NM_007 (XH, GQMC) VALUES (99, '$1');" >/dev/null
}
# Runs a command and kills it after a random delay below its usual run time; returns at once
# when it ended by itself before.
run_and_kill() {
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$(echo "scale=3; $SPAN * $RANDOM / 32767" | bc)"
    if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
    wait "$pid" 2>/dev/null
}
# Opening the folder puts back an interrupted swap; then the two markers must agree.
folder_state() {
    "$ADMIN" check --data "$DATA" >"$WORK/check.txt" 2>&1
    local code=$?
    local system application
    system=$(marker "$DATA/Sysinfo.mdb" Users UserName)
    application=$(marker "$DATA/Varnolt.MDB" NM_007 GQMC)
    if [ "$code" != 0 ] || [ "$system" != "$application" ] || [ -z "$system" ] || [ ! -f "$DATA/base.mdb" ]; then
        echo "MIXED or unsound folder: system=$system application=$application check=$code" >&2
        cat "$WORK/check.txt" >&2
        mixed=$((mixed + 1))
    fi
}

"$ADMIN" init "$DATA" --demo >/dev/null || exit 1
mkdir -p "$ARCHIVES"
set_marker 状态甲
A=$("$ADMIN" backup --data "$DATA" --to "$WORK/fixed") || exit 1
set_marker 状态乙
B=$("$ADMIN" backup --data "$DATA" --to "$WORK/fixed") || exit 1
start=$(date +%s.%N)
"$ADMIN" backup --data "$DATA" --to "$WORK/timing" >/dev/null
SPAN=$(echo "($(date +%s.%N) - $start) * 1.2" | bc)

killed=0 mixed=0 broken=0 restores=0 backups=0
half=$((KILLS / 2))
while [ "$killed" -lt "$half" ]; do
    backups=$((backups + 1))
    run_and_kill "$ADMIN" backup --data "$DATA" --to "$ARCHIVES"
    folder_state
done
backup_kills=$killed
for archive in "$ARCHIVES"/*.dvxbak; do
    [ -e "$archive" ] || continue
    rm -rf "$WORK/scratch"
    if ! "$ADMIN" restore "$archive" --data "$WORK/scratch" >/dev/null 2>"$WORK/restore.txt"; then
        echo "BROKEN archive under its final name: $archive" >&2
        cat "$WORK/restore.txt" >&2
        broken=$((broken + 1))
    fi
done
leftovers=$(find "$ARCHIVES" -name '*.tmp*' | wc -l)
archives=$(find "$ARCHIVES" -name '*.dvxbak' | wc -l)
while [ "$killed" -lt "$KILLS" ]; do
    restores=$((restores + 1))
    if [ $((restores % 2)) = 0 ]; then archive=$A; else archive=$B; fi
    run_and_kill "$ADMIN" restore "$archive" --data "$DATA"
    folder_state
done

echo "backups started: $backups, killed: $backup_kills, whole archives left: $archives, broken: $broken," \
     "temporary files left by the killed (removed by the next backup): $leftovers"
echo "restores started: $restores, killed: $((killed - backup_kills))"
echo "mixed or unsound folders after a kill: $mixed"
[ "$mixed" = 0 ] && [ "$broken" = 0 ]
