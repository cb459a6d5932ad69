# Where vek's files go, and where they cannot: run as an ordinary user
# ("nobody"; root would write anywhere), with a relative XDG_DATA_HOME and
# an empty XDG_CONFIG_HOME (both ignored); with a home folder it may not
# write (no ~/.config/vek yet); with only $XDG_DATA_HOME unwritable while
# LogFile names a log elsewhere; without $XDG_RUNTIME_DIR while
# /tmp/runtime-nobody, where Qt would go, is another user's folder or a link
# (in a /tmp of the program's own); with another user's $XDG_RUNTIME_DIR.
# Each time vek asks at once, takes the answer (logged, or waiting where no
# log can be written), opens its prompt for a second start, and ends with 0
# on "Stop". X11 tray (trayer): an ordinary user has no way onto the root's
# session bus.

UP_USER=65534  # nobody, and its group

# What runs a command as that user. With UP_PLANT set, in a /tmp of its own
# (a private mount, so nothing shared is touched) where another user (root)
# has made /tmp/runtime-nobody first: a folder of theirs, or a link to one.
up_as_user() {
  UP_CMD=(setpriv "--reuid=$UP_USER" "--regid=$UP_USER" --clear-groups)
  [ -n "${UP_PLANT:-}" ] || return 0
  # shellcheck disable=SC2016  # expanded by the inner shell
  # A checkout under /tmp (a CI clone, say) holds the program and the
  # scenario's files: those folders are bound back into the new /tmp.
  local keep="" path
  for path in "$LE_VEK" "$S"; do
    case $path in /tmp/*) path=${path#/tmp/}; keep="$keep ${path%%/*}" ;; esac
  done
  UP_CMD=(unshare -m sh -c 'mount --make-rprivate / &&
    mount -t tmpfs tmpfs /mnt && mkdir /mnt/old && mount --bind /tmp /mnt/old &&
    mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 97
    for kept in $1; do mkdir -p "/tmp/$kept" && mount --bind "/mnt/old/$kept" "/tmp/$kept" || exit 97; done
    mkdir -m 700 /tmp/theirs
    if [ "$0" = link ]; then ln -s /tmp/theirs /tmp/runtime-nobody; else mv /tmp/theirs /tmp/runtime-nobody; fi
    shift
    exec "$@"' "$UP_PLANT" "$keep" "${UP_CMD[@]}")
}

# vek as that user; arguments are for env (-u NAME first, then NAME=VALUE).
up_start() {
  up_as_user
  bg vek "${UP_CMD[@]}" env "$@" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$LE_VEK"
  VEK_PID=$LE_LAST
}

# A second start as that user: it opens the running copy's prompt, where
# "Stop" ends the run; UP_RC the first copy's exit code.
up_second_stop() {  # DESCRIPTION ENV...
  local what=$1
  shift
  up_as_user
  "${UP_CMD[@]}" env "$@" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent timeout 20 "$LE_VEK" \
    >>"$S/vek-second.log" 2>&1
  expect_eq "$what: the second start hands over" "$?" 0
  wait_prompt 10 || { miss "$what: the second start opened no prompt"; return; }
  keys alt+s
  if vek_wait_exit 10; then
    wait "$VEK_PID"
    expect_eq "$what: exit status after Stop" "$?" 0
  else
    miss "$what: Stop did not end the program"
  fi
}

bells_reach() { [ "$(bells)" -ge "$1" ]; }

# The automatic prompt at the start, answered with TEXT once it is alive
# (its second beep).
up_answer() {  # DESCRIPTION TEXT
  local alive=$(($(bells) + 2))
  if ! wait_prompt 15; then
    vek_alive || { wait "$VEK_PID"; miss "$1: vek ended with $? instead of asking"; return 1; }
    miss "$1: no prompt at the start"
    return 1
  fi
  pass "$1: asks at the start"
  wait_for 10 bells_reach "$alive" || miss "$1: the prompt did not come alive (bells: $(bells))"
  keys alt+w  # an automatic prompt sets no focus; the question's key leads to the field
  type_text "$2"
  keys Return
  wait_no_prompt 5 || miss "$1: Enter did not close the prompt"
  vek_alive && pass "$1: runs on after the answer" || miss "$1: ended after the answer"
}

up_folder() {  # PATH OWNER: a fresh folder of that owner, 0700 or 0755
  mkdir -p "$1"
  chown "$2:$2" "$1"
  if [ "$2" = "$UP_USER" ]; then chmod 700 "$1"; else chmod 755 "$1"; fi
}

scenario() {
  x11_tray
  local t0 t1 runtime=$S/runtime-user
  [ "$(bells)" = none ] && fail "no bellwatch: the prompt's coming alive cannot be seen"

  # Relative and empty XDG values are ignored, never taken from the current
  # folder: the files go to the defaults under HOME, where vek-report looks.
  local home=$S/userhome cwd=$S/cwd
  up_folder "$runtime" $UP_USER
  up_folder "$home" $UP_USER
  up_folder "$cwd" $UP_USER
  t0=$(now)
  up_start -C "$cwd" HOME="$home" XDG_DATA_HOME=data XDG_CONFIG_HOME= XDG_RUNTIME_DIR="$runtime"
  up_answer "relative XDG_DATA_HOME, empty XDG_CONFIG_HOME" "Relative"
  t1=$(now)
  expect_log "relative XDG_DATA_HOME: the log under HOME" "$home/.local/share/vek/vek.log" "$t0" "$t1" \
    $'@STAMP@\tRelative\r\n'
  [ -f "$home/.config/vek/vek.ini" ] && pass "empty XDG_CONFIG_HOME: the settings under HOME" ||
    miss "empty XDG_CONFIG_HOME: no $home/.config/vek/vek.ini"
  expect_eq "relative XDG values: nothing in the current folder" "$(find "$cwd" -mindepth 1 | head -3)" ""
  up_second_stop "relative XDG values" -C "$cwd" HOME="$home" XDG_DATA_HOME=data XDG_CONFIG_HOME= \
    XDG_RUNTIME_DIR="$runtime"
  rm -rf "$home/.config" "$home/.local"

  # A read-only home: neither settings nor log can be written; the answer
  # waits in memory, nothing lands in the home folder.
  up_folder "$S/rohome" 0
  up_start HOME="$S/rohome" XDG_RUNTIME_DIR="$runtime"
  up_answer "read-only home" "Waits"
  expect_eq "read-only home: nothing written there" "$(find "$S/rohome" -mindepth 1 | head -3)" ""
  up_second_stop "read-only home" HOME="$S/rohome" XDG_RUNTIME_DIR="$runtime"

  # Only $XDG_DATA_HOME cannot be written; the log is elsewhere anyway.
  local elsewhere=$S/elsewhere
  up_folder "$elsewhere" $UP_USER
  up_folder "$S/rodata" 0
  mkdir -p "$home/.config/vek"
  printf '[VEK]\r\nLogFile=%s\r\n' "$elsewhere/vek.log" >"$home/.config/vek/vek.ini"
  chown -R $UP_USER:$UP_USER "$home/.config"
  t0=$(now)
  up_start HOME="$home" XDG_DATA_HOME="$S/rodata" XDG_RUNTIME_DIR="$runtime"
  up_answer "unwritable data home" "Elsewhere"
  t1=$(now)
  expect_log "unwritable data home: the answer in LogFile's log" "$elsewhere/vek.log" "$t0" "$t1" \
    $'@STAMP@\tElsewhere\r\n'
  up_second_stop "unwritable data home" HOME="$home" XDG_DATA_HOME="$S/rodata" XDG_RUNTIME_DIR="$runtime"

  # No $XDG_RUNTIME_DIR, and Qt's /tmp/runtime-nobody made first by another
  # user, or a link there; or a $XDG_RUNTIME_DIR of another user (kept
  # across su): the lock goes into VEK's own ~/.cache/vek instead.
  local how what runtimeEnv
  for how in folder link su; do
    case $how in
      su) UP_PLANT="" runtimeEnv=(XDG_RUNTIME_DIR="$S/runtime") what="another user's XDG_RUNTIME_DIR" ;;
      *) UP_PLANT=$how runtimeEnv=(-u XDG_RUNTIME_DIR) what="runtime-nobody a $how of another user" ;;
    esac
    rm -rf "$elsewhere/vek.log" "$home/.cache"
    printf '[VEK]\r\nLogFile=%s\r\n' "$elsewhere/vek.log" >"$home/.config/vek/vek.ini"  # asks at once again
    t0=$(now)
    up_start "${runtimeEnv[@]}" HOME="$home"
    up_answer "$what" "Private"
    t1=$(now)
    expect_log "$what: the answer logged" "$elsewhere/vek.log" "$t0" "$t1" $'@STAMP@\tPrivate\r\n'
    expect_eq "$what: VEK's own folder, the user's alone" \
      "$(stat -c '%u %a %F' "$home/.cache/vek" 2>&1)" "$UP_USER 700 directory"
    up_second_stop "$what" "${runtimeEnv[@]}" HOME="$home"
  done
  UP_PLANT=
}
