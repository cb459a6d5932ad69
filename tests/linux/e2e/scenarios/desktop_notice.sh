# The same notice with a notification server on the session bus: sent to it
# as a desktop notification (the body as plain text in its markup), and no
# window of the program's own.
scenario() {
  bg notifyd "$LE_PY" "$LE_HERE/notifyd.py" "$S/notifications.txt"
  wait_for 10 sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q "boolean true"' ||
    fail "the notification server did not start"
  x11_tray
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nLastCheck=1000\r\nQuitTime=900\r\nLogFile=%s\r\n' \
    "$S/R&D <2026>/vek.log" >"$INI"
  vek_start
  wait_for 10 test -s "$S/notifications.txt" || fail "no desktop notification"
  expect_bytes "the notification" "$S/notifications.txt" \
    "VEK"$'\t'"vek"$'\t'"VEK cannot write its log"$'\t'"Its folder is missing. Your entries wait and go into the log as soon as it can take them:\\n$S/R&amp;D &lt;2026&gt;/vek.log"$'\t'"1"$'\t'"vek"$'\n'
  wait_prompt 10 || fail "no prompt at the start"
  [ -z "$(xdotool search --onlyvisible --name '^VEK cannot write its log$')" ] &&
    pass "no notice window of its own" || miss "a notice window besides the notification"
}
