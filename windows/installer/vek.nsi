; VEK's installer: for one user, without administrator rights. The programs
; go into the user's own programs folder, where the settings file beside
; VEK.EXE stays writable (nothing is redirected into the VirtualStore);
; a Start-menu entry, "Start at log-in" as a choice, and an uninstaller
; that removes the programs and leaves the diary and the settings.
;
; makensis -DVERSION=1.0.3 -DEXE=VEK.EXE -DREPORT=vek-report.exe
;          -DCOMPANY=... -DLEGAL_NOTICE=... -DICON=stopwatch.ico
;          -DOUTFILE=vek-1.0.3-setup.exe vek.nsi
; Silent: setup.exe /S [/AUTOSTART=0] [/D=folder]; uninstall.exe /S.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VEK"
; The value VEK's own menu item "Start at log-in" writes: its path in quotes.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "VEK"

Name "VEK ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\VEK"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "VEK ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "VEK"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "VEK ${VERSION} Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${COMPANY}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${LEGAL_NOTICE}"

; VEK's own stopwatch, also for the uninstaller.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\VEK.EXE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first is the default; the user's own language is picked when it is one.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString SecProgram ${LANG_ENGLISH} "VEK and vek-report"
LangString SecProgram ${LANG_GERMAN} "VEK und vek-report"
LangString SecAutostart ${LANG_ENGLISH} "Start at log-in"
LangString SecAutostart ${LANG_GERMAN} "Bei der Anmeldung starten"
LangString Running ${LANG_ENGLISH} "VEK is running. Quit it from its tray menu (Quit), then press Retry."
LangString Running ${LANG_GERMAN} "VEK läuft. Beenden Sie es im Menü seines Symbols (Beenden) und wählen Sie dann Wiederholen."
LangString Kept ${LANG_ENGLISH} "Your diary and settings stay in $INSTDIR."
LangString Kept ${LANG_GERMAN} "Ihr Tagebuch und Ihre Einstellungen bleiben in $INSTDIR."

; A running VEK.EXE cannot be replaced or removed, and it would write its
; marks after the uninstaller went: it is asked to be ended first. Silent,
; the setup gives up with exit code 2.
!macro VekMustNotRun
  retry:
    FindWindow $0 "VekWindow" "VEK"
    ${If} $0 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(Running)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel 2
      Quit
    ${EndIf}
!macroend

Var Autostart


Section "$(SecProgram)" SecProgramId
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=VEK.EXE" "${EXE}"
  File "/oname=vek-report.exe" "${REPORT}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\VEK.lnk" "$INSTDIR\VEK.EXE"

  ; The user's own list of programs (no administrator needed).
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "VEK"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\VEK.EXE"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(SecAutostart)" SecAutostartId
SectionEnd

Function .onInit
  !insertmacro VekMustNotRun
  ; /AUTOSTART=0 leaves "Start at log-in" out, also of a silent install.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART=" $Autostart
  ${IfNot} ${Errors}
  ${AndIf} $Autostart == "0"
    SectionSetFlags ${SecAutostartId} 0
  ${EndIf}
FunctionEnd

; After the sections: on or off as chosen, also when installed again. A Run
; value that names another copy is left to that copy unless this one is on.
Function .onInstSuccess
  ${If} ${SectionIsSelected} ${SecAutostartId}
    WriteRegStr HKCU "${RUN_KEY}" "${RUN_VALUE}" '"$INSTDIR\VEK.EXE"'
  ${Else}
    Call RemoveOwnRunValue
  ${EndIf}
FunctionEnd

!macro RemoveOwnRunValue un
Function ${un}RemoveOwnRunValue
  ReadRegStr $0 HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${If} $0 == '"$INSTDIR\VEK.EXE"'
    DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro RemoveOwnRunValue ""
!insertmacro RemoveOwnRunValue "un."

Function un.onInit
  !insertmacro VekMustNotRun
FunctionEnd

; The programs go; the diary (VEK.LOG, or wherever LogFile points) and the
; settings (VEK.INI) stay, and with them the folder.
Section "Uninstall"
  Call un.RemoveOwnRunValue
  Delete "$INSTDIR\VEK.EXE"
  Delete "$INSTDIR\vek-report.exe"
  Delete "$SMPROGRAMS\VEK.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*.*"
    DetailPrint "$(Kept)"
  ${EndIf}
SectionEnd
