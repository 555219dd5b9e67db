; The Windows installer of unitfund: a per-user install, without
; administrator rights, into %LOCALAPPDATA%\Programs\unitfund, with a
; Start-menu entry, an entry among the installed programs, the policy file's
; type (.unitfund, opened by the window), and an uninstaller that removes all
; of it. Built by CMake (target windows_installer) with
;   makensis -DVERSION=1.0.0 -DOUTFILE=... -DUNITFUND_EXE=... -DTABLE_EXE=...
;            -DREADME=... -DLICENSE=... -DICON=... unitfund.nsi
Unicode true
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

Function un.onInit
  SetShellVarContext current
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
  Delete "$INSTDIR\unitfund.exe"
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
SectionEnd
