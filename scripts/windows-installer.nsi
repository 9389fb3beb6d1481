; The Windows installer (scripts/windows-package runs makensis on it with
; VERSION, STAGE, the portable folder, OUTFILE, ICON and UNINSTALL_LIST,
; the Delete and RMDir lines of the portable folder's files).
;
; A per-user install: no administrator rights, the program in
; %LOCALAPPDATA%\Programs, a Start-menu entry with the program's icon, and an
; uninstaller listed in the user's "Apps". The uninstaller removes the files
; it installed and leaves the member's own (config.ini beside the program,
; forms, recent lists, the personal dictionary) unless asked: a question
; when run by hand, /REMOVEDATA when run silently (/S).
; The 64-bit stub, as the program is (Debian's nsis ships it).
Target amd64-unicode
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define NAME "Rozevuz id Arurora - Kalvora"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Rozevuz"

Name "${NAME}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Rozevuz"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Section "Programa"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\rozevuz.exe" "" "$INSTDIR\rozevuz.exe" 0
  WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "Kalvora"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\rozevuz.exe"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  ; The files the installer put there, listed by scripts/windows-package.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\desinstalar.exe"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey HKCU "${KEY}"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVEDATA" $1
  ${IfNot} ${Errors}
    StrCpy $2 "remove"
  ${ElseIfNot} ${Silent}
    MessageBox MB_YESNO|MB_DEFBUTTON2 "Remover também as configurações e os formulários salvos?" IDNO keep
    StrCpy $2 "remove"
  ${EndIf}
  ${If} $2 == "remove"
    Delete "$INSTDIR\config.ini"
    RMDir /r "$APPDATA\${NAME}"
    RMDir /r "$LOCALAPPDATA\${NAME}"
  ${EndIf}
  keep:
  ; Only when nothing of the member's is left in it.
  RMDir "$INSTDIR"
SectionEnd
