// Resource and control ids shared by the resource scripts and the shell.
#pragma once

#define IDD_PROMPT           100  // the prompt dialog

#define IDI_LOGO             101  // logo beside the link, 32x32 and 16x16
#define IDI_STOPWATCH        102  // tray icon while waiting
#define IDI_STOPWATCH_BUSY   103  // tray icon while a prompt is open
#define IDM_TRAY             104  // the tray icon's menu (a right click)
#define IDD_OPTIONS          105  // the options dialog
#define IDD_SUMMARY          106  // the summary window of today or this week
#define IDI_STOPWATCH_PAUSED 107  // tray icon while paused or outside the working time

// Items of the tray menu.
#define IDM_ASK_NOW          300
#define IDM_START_AT_LOGIN   301  // checked while the Run key starts this copy
#define IDM_OPEN_FOLDER      302
#define IDM_QUIT             303
#define IDM_OPTIONS          304
#define IDM_TODAY            305  // the summary window on today
#define IDM_THIS_WEEK        306  // the same window on this week
#define IDM_PAUSE_HALF_HOUR  307  // the pause items, in Pause::Length's order
#define IDM_PAUSE_HOUR       308
#define IDM_PAUSE_TOMORROW   309
#define IDM_RESUME           310  // instead of them while paused

#define IDC_LOG_THIS         1    // default button: Enter
#define IDC_DONT_LOG         2    // cancel button: Esc
#define IDC_STOP             3
#define IDC_HOME_LINK        1001 // blue host name, opens the home page
#define IDC_LOGO             1002 // clickable logo, opens the home page
#define IDC_ANSWER           1003 // drop-down combo box with the recent answers
#define IDC_AWAY             1004 // on return: "Away since 12:03 (1:07)"
#define IDC_NOT_AWAY         1005 // on return: the "I was not away" check box

// Controls of the options dialog; each message sits below its field.
#define IDC_MINUTES          1010
#define IDC_MINUTES_MSG      1011
#define IDC_BEEPS            1012
#define IDC_LOG_FILE         1013
#define IDC_BROWSE           1014
#define IDC_LOG_FILE_MSG     1015
#define IDC_AUTOSTART        1016

// Controls of the summary window.
#define IDC_SUM_TODAY        1020 // radio buttons: the range shown
#define IDC_SUM_WEEK         1021
#define IDC_SUM_LIST         1022 // list view: answer, time, share
#define IDC_SUM_TRACKED      1023 // the tracked time below the list, or why there is none
#define IDC_SUM_REPORT       1025 // "Open report": vek-report's page

// Texts of the tray notices, one string table per language.
#define IDS_WAITING          200  // tooltip while records wait: "%d"
#define IDS_STATUS           203  // tooltip after an answer: answer, "HH:MM", "H:MM"
#define IDS_PAUSED           204  // tooltip line while paused: "HH:MM"
#define IDS_AWAY_SINCE       205  // the returning prompt's line: "HH:MM", "H:MM"
#define IDS_SETTING_TROUBLE  206  // notice title for a setting VEK cannot use
#define IDS_BAD_WORK_DAYS    250  // one per FrontEnd::SettingProblem, in its order: "%s"
#define IDS_BAD_WORK_HOURS   251
#define IDS_BAD_HOTKEY       252
#define IDS_HOTKEY_TAKEN     253
#define IDS_LOG_TROUBLE      201  // notice title
#define IDS_LOG_WAITS        202  // notice: the records wait, then the log's path
#define IDS_FOLDER_MISSING   210  // why, one per ActivityLog::Problem
#define IDS_NO_ACCESS        211
#define IDS_DISK_FULL        212
#define IDS_NOT_A_FILE       213
#define IDS_CANNOT_WRITE     214
#define IDS_PATH_TOO_LONG    215
#define IDS_NOT_WHOLE_NUMBER 220  // the options' refusals, one per Options::Refusal
#define IDS_OUT_OF_RANGE     221
#define IDS_TOO_LONG         222
#define IDS_NO_FILE_NAME     223
#define IDS_FOLDER_GONE      224
#define IDS_LOG_FILE_TITLE   225  // title of the file chooser
#define IDS_SUM_ANSWER       230  // the summary's column heads
#define IDS_SUM_TIME         231
#define IDS_SUM_SHARE        232
#define IDS_SUM_UNANSWERED   233  // its rows without an answer
#define IDS_SUM_NOT_RUNNING  234
#define IDS_SUM_TRACKED      235  // below the list: "%s", the time
#define IDS_SUM_NO_LOG       236  // instead of rows
#define IDS_SUM_CANNOT_READ  237
#define IDS_REPORT_TITLE     238  // message box about the report page
#define IDS_REPORT_MISSING   239  // vek-report.exe is not beside VEK.EXE: "%s"
#define IDS_REPORT_FAILED    240  // it ran and wrote no page: exit status "%s"
#define IDS_REPORT_NOT_OPENED 241 // no program for the page: its path "%s"
#define IDS_SUM_AWAY         242  // rows of the working day's markers
#define IDS_SUM_PAUSED       243
