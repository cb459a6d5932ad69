# The link and the logo open the home page in the browser (a stand-in that
# records its argument) even while the answer field and buttons are still
# disabled, and the prompt stays open.
scenario() {
  drv_bg watch <<'END'
wait-prompt p 30000
click-ctl 1001
prompt p
END
  vek_start
  drv_join watch
  expect_live p 0 "right after the link was clicked"
  wait_until "$CHECK_WAIT" test -s "$S/browser.txt"
  local host url hwnd
  host=$(val p.ctl.1001.text)
  hwnd=$(val p.hwnd)
  url=$(head -1 "$S/browser.txt" 2>/dev/null)
  [ -n "$url" ] && pass "link opened $url" || miss "the link opened no browser"
  [[ -n $host && $url == *"$host"* ]] && pass "the page is on the host shown ($host)" ||
    miss "the page '$url' is not on the host shown '$host'"
  drv <<'END'
wait-enabled live 10000
click-ctl 1002
END
  expect_output "the logo opened the same page" "$url" sed -n 2p "$S/browser.txt"
  # Still the same prompt, and still there for "Don't log this" (the batch
  # fails without one).
  drv <<'END'
prompts n
prompt q
click-ctl 2
wait-no-prompt gone 5000
END
  expect_eq "prompt stays open" "$(val n)" 1
  expect_eq "the same prompt" "$(val q.hwnd)" "$hwnd"
}
