; The per-user installer of the Windows build: no administrator rights, a Start-menu and a
; desktop shortcut, and an uninstaller that leaves the session records where they are.
; makensis -DSTAGE=<folder with the program> -DRELEASE=<release.nsh of the build>
;          -DOUTFILE=<installer.exe> installer.nsi
; A 64-bit installer for a 64-bit program (and one that runs where only 64-bit Windows code can).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "${RELEASE}"
!include "MUI2.nsh"
!include "FileFunc.nsh"

!define APP_NAME "라몬디"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ramondi"

Name "${APP_NAME} ${VERSION}"
OutFile "${OUTFILE}"
; An ASCII folder name: a shortcut keeps its target's plain path too, where Hangul would become
; "???" on a system whose code page has no Hangul. The folder is proposed afresh each time, so an
; earlier build's Hangul-named folder is not taken over.
InstallDir "$LOCALAPPDATA\Programs\ramondi"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\ramondi.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Korean"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_KOREAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_KOREAN} "FileDescription" "${APP_NAME} ${VERSION} 설치"
VIAddVersionKey /LANG=${LANG_KOREAN} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_KOREAN} "LegalCopyright" "© ${PUBLISHER}"

Section "Install"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started from its own folder, where the shortcut's working directory is.
  CreateShortCut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\ramondi.exe" "" "$INSTDIR\ramondi.exe" 0
  CreateShortCut "$DESKTOP\${APP_NAME}.lnk" "$INSTDIR\ramondi.exe" "" "$INSTDIR\ramondi.exe" 0
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ramondi.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there by name; session_logs beside the program (and the
; folder holding it) stays, as do the records in the user's data folder.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$DESKTOP\${APP_NAME}.lnk"
  Delete "$INSTDIR\ramondi.exe"
  Delete "$INSTDIR\읽어 주세요.txt"
  Delete "$INSTDIR\RESEARCH_BASIS.md"
  Delete "$INSTDIR\CHANGELOG.md"
  RMDir /r "$INSTDIR\assets"
  RMDir /r "$INSTDIR\licenses"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
