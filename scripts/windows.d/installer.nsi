; The per-user installer of the Windows build: no administrator rights, a Start-menu and a
; desktop shortcut, and an uninstaller that removes only what the install list put there and
; leaves the session records where they are.
; makensis -DSTAGE=<the install list, staged> -DRELEASE=<release.nsh of the build>
;          -DFILES=<its installed-files.nsh> -DLICENSE=<LICENSE as Notepad reads it>
;          -DOUTFILE=<installer.exe> installer.nsi
; A 64-bit installer for a 64-bit program (and one that runs where only 64-bit Windows code can).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "${RELEASE}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include /CHARSET=UTF8 "${FILES}"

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
; Our own code is under the MIT licence, which asks nothing of the person installing it.
!define MUI_LICENSEPAGE_BUTTON "다음(&N) >"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "라몬디는 MIT 라이선스를 따릅니다. 누구나 값을 내지 않고 쓰고 나눌 수 있습니다."
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!define MUI_DIRECTORYPAGE_TEXT_TOP "라몬디를 설치할 폴더를 고르세요. 고른 폴더에 다른 파일이 있으면, 그 안에 '${APP_NAME}' 폴더를 새로 만들어 그곳에 설치합니다."
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderChosen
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
VIAddVersionKey /LANG=${LANG_KOREAN} "LegalCopyright" "© ${PUBLISHER} · MIT License"

; A folder that holds anything but the game's own files (an earlier version's included) and its
; session_logs gets the game in a folder of its own inside it, so that the uninstaller, which
; removes a folder only when it is empty, leaves the person's files and the folder as they were.
Function UseOwnFolder
  FindFirst $0 $1 "$INSTDIR\*"
  next_entry:
    StrCmp $1 "" done
    StrCmp $1 "." skip
    StrCmp $1 ".." skip
    StrCmp $1 "session_logs" skip
    StrCmp $1 "uninstall.exe" skip
    !insertmacro JUMP_IF_GAME_ENTRY $1 skip
    StrCpy $INSTDIR "$INSTDIR\${APP_NAME}"
    Goto done
  skip:
    FindNext $0 $1
    Goto next_entry
  done:
  FindClose $0
FunctionEnd

; The folder page says where the game will go; the install section makes the choice itself,
; with the folder page as without it (/S), as the page's own field is read again after it.
Function FolderChosen
  StrCpy $2 $INSTDIR
  Call UseOwnFolder
  StrCmp $2 $INSTDIR same
    MessageBox MB_OK|MB_ICONINFORMATION "고른 폴더에 다른 파일이 있어서, 그 안의 '${APP_NAME}' 폴더에 설치합니다.$\r$\n$\r$\n$INSTDIR"
  same:
  StrCpy $INSTDIR $2
FunctionEnd

Section "Install"
  SetShellVarContext current
  Call UseOwnFolder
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

; Removes the files of the install list and then each of its folders that is empty; the
; session_logs beside the program, anything else of the person's, and the folders holding them
; stay, as do the records in the user's data folder.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${APP_NAME}.lnk"
  Delete "$DESKTOP\${APP_NAME}.lnk"
  !insertmacro REMOVE_INSTALLED_FILES
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
