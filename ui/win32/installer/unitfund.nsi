; The Windows installer of unitfund: a per-user install, without
; administrator rights, into %LOCALAPPDATA%\Programs\unitfund, with a
; Start-menu entry, an entry among the installed programs, the policy file's
; type (.unitfund, opened by the window), and an uninstaller that removes all
; of it. Built by CMake (target windows_installer) with
;   makensis -DVERSION=1.0.0 -DOUTFILE=... -DUNITFUND_EXE=... -DTABLE_EXE=...
;            -DREADME=... -DLICENSE=... -DICON=... unitfund.nsi
Unicode true
!include WinMessages.nsh
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware false

!define NAME "Unit Fund Evolution"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\unitfund"
!define SHORTCUT "$SMPROGRAMS\${NAME}.lnk"
; The policy file's type, for this user only: its extension, the program
; identifier that opens it, and its MIME type (texts/policy_file.h).
!define CLASSES "Software\Classes"
!define EXTENSION ".unitfund"
!define PROGID "unitfund.policy"
!define MIME_TYPE "application/x-unitfund+toml"
!define MIME_KEY "${CLASSES}\MIME\Database\Content Type\${MIME_TYPE}"
; SHChangeNotify's SHCNE_ASSOCCHANGED: Explorer shows the new type at once.
!define ASSOCIATIONS_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"
!define RUN_ONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
; The class of the program's main window (ui/win32/form_window.cpp), by
; which the uninstaller finds it running.
!define WINDOW_CLASS "UnitFundEvolution"

Name "${NAME}"
Caption "${NAME} ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\unitfund"
LicenseData "${LICENSE}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} Setup"
VIAddVersionKey "LegalCopyright" "See LICENSE"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

; A running program's files cannot be removed. The uninstaller asks to close
; it (silently, it closes it), or stops, leaving everything as it was; a
; program that does not close in time, or a table tool still running, has
; its files removed at the next sign-in, and the uninstaller says so.
Function un.onInit
  SetShellVarContext current
  FindWindow $0 "${WINDOW_CLASS}"
  IntCmp $0 0 not_running
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION \
    "${NAME} is running.$\r$\n$\r$\nChoose OK to close it and uninstall, or Cancel to leave it installed." \
    /SD IDOK IDOK close
  Abort
close:
  StrCpy $1 0
close_next:
  FindWindow $0 "${WINDOW_CLASS}"
  IntCmp $0 0 not_running
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  Sleep 100
  IntOp $1 $1 + 1
  IntCmp $1 100 not_running close_next not_running
not_running:
FunctionEnd

Section "unitfund"
  SetOutPath "$INSTDIR"
  File "/oname=unitfund.exe" "${UNITFUND_EXE}"
  File "/oname=unitfund-table.exe" "${TABLE_EXE}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\unitfund.exe" "" "$INSTDIR\unitfund.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\unitfund.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "unitfund"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "Unit-linked policy"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\unitfund.exe,0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\unitfund.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}" "" "${PROGID}"
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}" "Content Type" "${MIME_TYPE}"
  WriteRegStr HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "${MIME_KEY}" "Extension" "${EXTENSION}"
  System::Call "${ASSOCIATIONS_CHANGED}"
SectionEnd

Section "Uninstall"
  Delete "${SHORTCUT}"
  ; A program just closed may take a moment to let go of its file.
  StrCpy $1 0
retry_program:
  Delete "$INSTDIR\unitfund.exe"
  IfFileExists "$INSTDIR\unitfund.exe" 0 program_gone
  IntOp $1 $1 + 1
  IntCmp $1 30 program_gone 0 program_gone
  Sleep 100
  Goto retry_program
program_gone:
  Delete "$INSTDIR\unitfund-table.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  ; The extension's key goes only while it is still this program's: another
  ; program that took the type over since keeps it.
  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\${EXTENSION}" ""
  StrCmp $0 "${PROGID}" 0 +3
    DeleteRegValue HKCU "${CLASSES}\${EXTENSION}" ""
    DeleteRegValue HKCU "${CLASSES}\${EXTENSION}" "Content Type"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${EXTENSION}"
  ReadRegStr $0 HKCU "${MIME_KEY}" "Extension"
  StrCmp $0 "${EXTENSION}" 0 +2
    DeleteRegKey HKCU "${MIME_KEY}"
  System::Call "${ASSOCIATIONS_CHANGED}"
  ; A file still in use: the folder goes when the user next signs in (a
  ; per-user entry, needing no administrator rights).
  IfFileExists "$INSTDIR\*.*" 0 removed
  WriteRegStr HKCU "${RUN_ONCE_KEY}" "unitfund uninstall" \
    '"$SYSDIR\cmd.exe" /c rd /s /q "$INSTDIR"'
  MessageBox MB_OK|MB_ICONINFORMATION \
    "${NAME} is still in use: its folder $INSTDIR is removed when you next sign in to Windows." \
    /SD IDOK
removed:
SectionEnd
