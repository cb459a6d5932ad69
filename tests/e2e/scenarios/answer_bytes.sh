# What the log and the settings file hold for answers: text in the ANSI
# code page byte for byte (typed as characters into the field), then an
# empty answer (the field cleared with real keys), after which the next
# prompt opens with an empty field and an empty list; an answer longer
# than 79 characters is cut there.
scenario() {
  ini_vek 0 60 1000000000 0 'LogFile=C:\vek\VEK.LOG' "[Latest]" "Job0=Reading" "Job1=Programming"
  vek_start
  drv <<'END'
locale loc
wait-prompt p 30000
wait-enabled live 10000
click-ctl 1003
key HOME SHIFT+END BACK
wait-text cleared 1003 3000
char Käse & Brot
wait-text typed 1003 3000 Käse & Brot
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
  expect_eq "ANSI code page of the session" "$(val loc.acp)" 1252
  local b1 a1 b2 a2
  close_moments b1 a1
  local answer=$'K\xe4se & Brot'
  log_expect "answer $b1 $a1 $answer"

  drv <<'END'
click-tray
wait-prompt p 10000
prompt p
key HOME SHIFT+END BACK
wait-text cleared 1003 3000
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
  expect_eq "field opens with the answer just logged" "$(val p.combo.text)" "Käse & Brot"
  close_moments b2 a2
  log_expect "answer $b1 $a1 $answer" "answer $b2 $a2 "
  ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=@$b2-$a2" "QuitTime=@$b2-$a2" 'LogFile=C:\vek\VEK.LOG' \
    "[Latest]" "Job0=" "Job1=$answer" "Job2=Reading" "Job3=Programming"

  drv <<'END'
click-tray
wait-prompt p 10000
prompt p
click-ctl 2
wait-no-prompt gone 5000
END
  expect_eq "field empty after an empty answer" "$(val p.combo.text)" ""
  expect_eq "list empty after an empty answer" "$(val p.combo.count)" 0

  # More than 79 characters in the field: the answer read is cut there.
  local long=iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii
  drv <<END
click-tray
wait-prompt p 10000
char $long
combo typed
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
  local b3 a3 shown
  close_moments b3 a3
  shown=$(val typed)
  expect_range "the field holds more than 79 characters" "${#shown}" 80 200
  log_expect "answer $b1 $a1 $answer" "answer $b2 $a2 " "answer $b3 $a3 ${shown:0:79}"
  expect_ini "the recent answer is cut at 79 characters too" Latest Job0 "${shown:0:79}"
}
