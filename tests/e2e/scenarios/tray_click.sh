# A right click on the tray icon opens its menu and no prompt; Esc closes
# it (the menu itself: tray_menu).
# A real left click on the tray icon opens the prompt at once; the icon is
# grey while it is open and normal again after it closed; another click
# meanwhile changes nothing. A recent answer longer than 79 characters is
# read as its first 79. The icon's tooltip is "VEK"; Tab goes from
# the answer field through the three buttons.
scenario() {
  local t long=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
  t=$(($(now) - 60))
  ini_vek 0 60 "$t" "$t" "[Latest]" "Job0=$long"
  vek_start_idle <<'END'
tray-tip tip
prompts n
END
  expect_eq "normal icon while waiting" "$(val tray)" normal
  expect_eq "tooltip" "$(val tip)" VEK
  expect_eq "no prompt before the click" "$(val n)" 0
  drv <<'END'
right-click-tray
wait-menu m 10000
prompts n
key ESCAPE
wait-no-menu gone 10000
END
  expect_eq "a right click opens no prompt" "$(val n)" 0
  bells_mark
  drv <<'END'
click-tray
wait-prompt p 10000
prompt p
wait-tray tray grey 5000
click-tray
sleep 800
prompts n
prompt q
tray tray2
END
  expect_eq "click opens the prompt" "$(val p)" 1
  expect_live p 1 "at once after a click"
  expect_eq "answer field has the focus" "$(val p.focus)" 1003
  expect_eq "a recent answer of 100 characters is read as 79" "$(val p.combo.text)" "${long:0:79}"
  expect_eq "and listed as 79" "$(val p.combo.item.0)" "${long:0:79}"
  expect_eq "icon grey while the prompt is open" "$(val tray)" grey
  expect_eq "a second click opens no second prompt" "$(val n)" 1
  expect_eq "same prompt after the second click" "$(val q.hwnd)" "$(val p.hwnd)"
  expect_eq "icon still grey" "$(val tray2)" grey
  expect_bells "no beep in a prompt asked for" 0
  shot tray-grey "700 560 800 600"

  # Tab order: the answer field, then the three buttons, and round again.
  drv <<'END'
key TAB
prompt t1
key TAB
prompt t2
key TAB
prompt t3
key TAB
prompt t4
click-ctl 2
wait-no-prompt gone 5000
wait-tray tray normal 5000
END
  expect_eq "Tab from the field reaches button 1" "$(val t1.focus)" 1
  expect_eq "then button 2" "$(val t2.focus)" 2
  expect_eq "then button 3" "$(val t3.focus)" 3
  expect_eq "then the field again" "$(val t4.focus)" 1003
  expect_eq "normal icon after the prompt" "$(val tray)" normal
  shot tray-normal "700 560 800 600"
  expect_no_log
}
