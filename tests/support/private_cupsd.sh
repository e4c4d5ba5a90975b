#!/usr/bin/env bash
# Runs a command against a private CUPS server that has three PDF queues: the
# default one with JIS B5 as its default paper, one with A4 and one with Letter.
#
#   tests/support/private_cupsd.sh COMMAND [ARGS...]
#
# The server lives entirely in a fresh temporary folder (configuration, spool,
# cache, state, logs and a local socket) and listens on a free loopback port,
# so it never touches the system's CUPS configuration or a running system
# scheduler, and several runs can go on side by side.
#
# The command sees:
#   CUPS_SERVER                 127.0.0.1:PORT of the private server
#   MEISAISHO_CUPS_QUEUE        the JIS B5 PDF queue, which is also the default
#   MEISAISHO_CUPS_QUEUE_A4     a PDF queue whose default paper is A4
#   MEISAISHO_CUPS_QUEUE_LETTER a PDF queue whose default paper is Letter
#   MEISAISHO_CUPS_DEVICE_URI   the queue's cups-pdf device URI
#   MEISAISHO_CUPS_PDF_OUT      the folder the printed PDFs land in
#   MEISAISHO_CUPS_PAGE_LOG     the server's page log
#   MEISAISHO_CUPS_SPOOL        the server's spool, where each job's documents
#                               stay as the program sent them (d<job>-<n>)
#   MEISAISHO_CUPS_ERROR_LOG    the server's error log
#
# A printed job is finished once `lpstat -W not-completed -o QUEUE` prints
# nothing; only then is its PDF in MEISAISHO_CUPS_PDF_OUT complete. The PDF
# files are named TITLE-job_N.pdf after the job's title, with characters
# other than letters and digits replaced by "_" and a short extension cut.
#
# The script exits with the command's status, or 1 with a message on stderr
# when the server cannot be set up. It has to run as root: the cups-pdf
# backend only runs as root, and it reads its configuration from /etc/cups.
# Run by anyone else it exits 77 with the reason, which ctest shows as skipped.

set -euo pipefail

readonly QUEUE=MeisaishoPDF
readonly QUEUE_A4=MeisaishoA4
readonly QUEUE_LETTER=MeisaishoLetter
readonly PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly BACKEND=/usr/lib/cups/backend/cups-pdf
readonly CUPS_PDF_CONF_DIR=/etc/cups
readonly CUPS_PDF_CONF_PREFIX=cups-pdf-meisaisho-
readonly RUN_DIR_PREFIX=meisaisho-cups.

run_dir=""
cups_pdf_conf=""
cupsd_pid=""
command_status=""

fail() {
    echo "private cupsd could not start: $*" >&2
    exit 1
}

show_log_tail() {
    local file=$1 lines=${2:-30}
    if [[ -s $file ]]; then
        echo "--- last lines of $file ---" >&2
        tail -n "$lines" -- "$file" >&2 || true
    fi
}

stop_cupsd() {
    local pid=$1 tries
    kill -TERM "$pid" 2>/dev/null || return 0
    # cupsd finishes within a fraction of a second; a hung one is killed after ten.
    for ((tries = 0; tries < 100; tries++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "private cupsd: scheduler $pid did not stop, killing it" >&2
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# shellcheck disable=SC2317 # runs from the EXIT trap
cleanup() {
    local status=$?
    set +e
    trap - EXIT INT TERM
    if [[ -n $command_status ]]; then
        status=$command_status
    fi
    if [[ -n $cupsd_pid ]]; then
        stop_cupsd "$cupsd_pid"
    fi
    if [[ -n $cups_pdf_conf ]]; then
        rm -f -- "$cups_pdf_conf"
    fi
    if [[ -n $run_dir ]]; then
        rm -rf -- "$run_dir"
    fi
    exit "$status"
}

# shellcheck disable=SC2317 # runs from the INT and TERM traps
on_signal() {
    command_status=$1
    exit "$1"
}

# Clears what earlier runs left behind when they were killed outright
# (SIGKILL, e.g. a test timeout): their cups-pdf configuration in /etc/cups,
# their scheduler and their temporary folder.
sweep_abandoned_runs() {
    local conf owner dir pid
    for conf in "$CUPS_PDF_CONF_DIR/$CUPS_PDF_CONF_PREFIX"*.conf; do
        [[ -f $conf ]] || continue
        owner=$(sed -n 's/^# owner-pid \([0-9][0-9]*\)$/\1/p' "$conf" 2>/dev/null || true)
        dir=$(sed -n 's/^# run-dir \(\/.*\)$/\1/p' "$conf" 2>/dev/null || true)
        [[ -n $owner && -n $dir ]] || continue
        kill -0 "$owner" 2>/dev/null && continue
        if [[ $(basename -- "$dir") == "$RUN_DIR_PREFIX"* && -d $dir ]]; then
            pid=$(cat -- "$dir/cupsd.pid" 2>/dev/null || true)
            if [[ $pid =~ ^[0-9]+$ ]] &&
                tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF -- "$dir/etc/cupsd.conf"; then
                kill -KILL "$pid" 2>/dev/null || true
            fi
            rm -rf -- "$dir"
        fi
        rm -f -- "$conf"
    done
}

# Prints a loopback port nobody listens on.
pick_port() {
    local tries port
    for ((tries = 0; tries < 200; tries++)); do
        port=$((20000 + (RANDOM * 32768 + RANDOM) % 40001))
        if ! (: <>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            echo "$port"
            return 0
        fi
    done
    return 1
}

write_cupsd_conf() {
    local port=$1
    cat >"$run_dir/etc/cupsd.conf" <<EOF
LogLevel info
MaxLogSize 0
Listen 127.0.0.1:$port
Listen $run_dir/run/cups.sock
Browsing Off
BrowseLocalProtocols none
DefaultShared No
WebInterface No
ErrorPolicy abort-job
JobRetryLimit 0
PreserveJobFiles Yes
DefaultAuthType None
DefaultPolicy open

<Location />
  Order allow,deny
  Allow localhost
</Location>
<Location /admin>
  Order allow,deny
  Allow localhost
</Location>

<Policy open>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
}

write_cups_files_conf() {
    cat >"$run_dir/etc/cups-files.conf" <<EOF
ServerRoot $run_dir/etc
ServerKeychain $run_dir/etc/ssl
RequestRoot $run_dir/spool
TempDir $run_dir/spool/tmp
CacheDir $run_dir/cache
StateDir $run_dir/run
Printcap $run_dir/run/printcap
ErrorLog $run_dir/log/error_log
AccessLog $run_dir/log/access_log
PageLog $run_dir/log/page_log
LogFilePerm 0644
SystemGroup root
FileDevice No
FatalErrors config listen log
EOF
}

# Starts cupsd on a free port and waits until it answers there; sets
# START_PORT. Returns 2 when another process took the port in the meantime,
# so that another port can be tried.
start_cupsd() {
    local port deadline error_log=$run_dir/log/error_log
    port=$(pick_port) || fail "no free loopback port found between 20000 and 60000"
    write_cupsd_conf "$port"
    : >"$error_log"
    cupsd -f -c "$run_dir/etc/cupsd.conf" -s "$run_dir/etc/cups-files.conf" \
        >"$run_dir/log/cupsd_output" 2>&1 &
    cupsd_pid=$!
    echo "$cupsd_pid" >"$run_dir/cupsd.pid"

    # cupsd keeps running on its local socket when the TCP port is taken, and
    # whatever holds the port would answer in its place: only its own log
    # line tells that it listens there.
    deadline=$((${EPOCHREALTIME/./} + 10000000))
    while ((${EPOCHREALTIME/./} < deadline)); do
        if ! kill -0 "$cupsd_pid" 2>/dev/null; then
            wait "$cupsd_pid" 2>/dev/null || true
            cupsd_pid=""
            show_log_tail "$run_dir/log/cupsd_output"
            show_log_tail "$error_log"
            fail "cupsd exited during start-up (see the log above)"
        fi
        if grep -qF "Unable to open listen socket for address 127.0.0.1:$port " "$error_log"; then
            stop_cupsd "$cupsd_pid"
            cupsd_pid=""
            return 2
        fi
        if grep -qF "Listening to 127.0.0.1:$port on fd" "$error_log" &&
            CUPS_SERVER=127.0.0.1:$port timeout 5 lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; then
            START_PORT=$port
            return 0
        fi
        sleep 0.05
    done
    show_log_tail "$run_dir/log/cupsd_output"
    show_log_tail "$error_log"
    fail "cupsd did not answer on 127.0.0.1:$port within 10 seconds (see the log above)"
}

if [[ $# -lt 1 ]]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM

# Without root the tests against a print server cannot run here: say so and let ctest show them
# as skipped (77) rather than passed. CI runs as root, where they run.
if [[ $(id -u) -ne 0 ]]; then
    echo "SKIPPED: the tests against a real print server need root (the cups-pdf backend runs only as root and reads its configuration from $CUPS_PDF_CONF_DIR); run ctest as root to check printing" >&2
    exit 77
fi
for tool in cupsd lpadmin lpstat timeout; do
    command -v "$tool" >/dev/null || fail "'$tool' is not installed"
done
[[ -x $BACKEND ]] || fail "the cups-pdf backend $BACKEND is missing"
[[ -r $PPD ]] || fail "the cups-pdf driver $PPD is missing"
[[ -d $CUPS_PDF_CONF_DIR && -w $CUPS_PDF_CONF_DIR ]] || fail "$CUPS_PDF_CONF_DIR is not writable"

sweep_abandoned_runs

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/${RUN_DIR_PREFIX}XXXXXXXX") || fail "cannot create a temporary folder"
if ((${#run_dir} > 80)); then
    fail "the temporary folder $run_dir is too long a path for the scheduler's local socket; set TMPDIR to a shorter folder"
fi

# Filters run as the unprivileged user lp and must reach the spool and the drivers.
chmod 0755 "$run_dir"
mkdir -p "$run_dir"/{etc/ppd,etc/ssl,spool/tmp,cache,run,log,pdf-out,cups-pdf-spool}
chown root:lp "$run_dir/etc" "$run_dir/etc/ppd" "$run_dir/spool" "$run_dir/spool/tmp" "$run_dir/cache"
chmod 0755 "$run_dir/etc" "$run_dir/etc/ppd" "$run_dir/run" "$run_dir/log" "$run_dir/pdf-out"
chmod 0700 "$run_dir/etc/ssl" "$run_dir/cups-pdf-spool"
chmod 0710 "$run_dir/spool"
chmod 1770 "$run_dir/spool/tmp"
chmod 0770 "$run_dir/cache"
write_cups_files_conf

# cups-pdf takes its configuration from /etc/cups/cups-pdf-NAME.conf for the
# device URI cups-pdf:/NAME, so each run gets a name of its own.
run_base=$(basename -- "$run_dir")
run_name=meisaisho-${run_base#"$RUN_DIR_PREFIX"}
device_uri=cups-pdf:/$run_name
cups_pdf_conf=$CUPS_PDF_CONF_DIR/cups-pdf-$run_name.conf
if ! (set -o noclobber && cat >"$cups_pdf_conf") 2>/dev/null <<EOF
# Written by $0 for a private test scheduler; removed when it stops.
# owner-pid $$
# run-dir $run_dir
Out $run_dir/pdf-out
AnonDirName $run_dir/pdf-out
Spool $run_dir/cups-pdf-spool
Log $run_dir/log
Grp lp
UserUMask 0022
AnonUMask 0022
EOF
then
    cups_pdf_conf=""
    fail "cannot write $CUPS_PDF_CONF_DIR/cups-pdf-$run_name.conf (it may already exist)"
fi

START_PORT=""
for ((attempt = 0; attempt < 5; attempt++)); do
    status=0
    start_cupsd || status=$?
    ((status == 2)) || break
done
[[ -n $START_PORT ]] || fail "every loopback port tried was taken before cupsd could listen on it"
port=$START_PORT

export CUPS_SERVER=127.0.0.1:$port
unset PRINTER LPDEST

# TitlePref=1 names the PDFs after the job title; the driver's default, the
# title inside the PostScript, picks up stray bytes from cups-pdf's
# configuration in its file names.
# Queues whose default paper is not JIS B5 show whether a print still goes out
# on JIS B5.
if ! admin_output=$(lpadmin -p "$QUEUE" -E -v "$device_uri" -P "$PPD" -o PageSize=JISB5 -o TitlePref=1 2>&1) ||
    ! admin_output+=$(lpadmin -p "$QUEUE_A4" -E -v "$device_uri" -P "$PPD" -o PageSize=A4 -o TitlePref=1 2>&1) ||
    ! admin_output+=$(lpadmin -p "$QUEUE_LETTER" -E -v "$device_uri" -P "$PPD" -o PageSize=Letter -o TitlePref=1 2>&1) ||
    ! admin_output+=$(lpadmin -d "$QUEUE" 2>&1); then
    echo "$admin_output" >&2
    show_log_tail "$run_dir/log/error_log"
    fail "lpadmin could not set up the queues $QUEUE, $QUEUE_A4 and $QUEUE_LETTER"
fi
default_line=$(lpstat -d 2>&1 || true)
if [[ $default_line != *": $QUEUE" ]]; then
    echo "$default_line" >&2
    show_log_tail "$run_dir/log/error_log"
    fail "the queue $QUEUE did not become the default destination"
fi

export MEISAISHO_CUPS_QUEUE=$QUEUE
export MEISAISHO_CUPS_QUEUE_A4=$QUEUE_A4
export MEISAISHO_CUPS_QUEUE_LETTER=$QUEUE_LETTER
export MEISAISHO_CUPS_DEVICE_URI=$device_uri
export MEISAISHO_CUPS_PDF_OUT=$run_dir/pdf-out
export MEISAISHO_CUPS_PAGE_LOG=$run_dir/log/page_log
export MEISAISHO_CUPS_SPOOL=$run_dir/spool
# The scheduler itself, for tests of a server that stops answering or goes away.
export MEISAISHO_CUPSD_PID=$cupsd_pid
export MEISAISHO_CUPS_ERROR_LOG=$run_dir/log/error_log

command_status=0
"$@" || command_status=$?

if ((command_status != 0)); then
    # Problems the scheduler or cups-pdf met while the command ran, if any.
    problems=$(cat -- "$run_dir/log/error_log" "$run_dir/log/cups-pdf-"*_log 2>/dev/null |
        grep -E '^[EWCA] |\[ERROR\]' | tail -n 20 || true)
    if [[ -n $problems ]]; then
        echo "private cupsd: errors logged while '$1' ran:" >&2
        echo "$problems" >&2
    fi
fi
exit "$command_status"
