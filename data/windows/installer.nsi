; SPDX-License-Identifier: GPL-3.0-or-later
; VekFinder's installer for 64-bit Windows, made by scripts/windows-package.sh,
; which defines VERSION, FILES (an include of the program's files), LICENSE,
; ICON, SIZE_KB and OUTFILE. It installs for the user who runs it, without
; administrator rights, into %LOCALAPPDATA%\Programs\VekFinder, adds a
; Start-menu entry and an entry in "Apps & features", and asks only for the
; licence and the folder; /S installs and uninstalls silently.

Unicode true
; The default target is 32-bit, which wine64 does not run (and says nothing).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VekFinder"
; Both names, so that the uninstaller finds the entry whatever language it runs in.
!define SHORTCUT_EN "VekFinder – Game Map Item Finder"
!define SHORTCUT_DE "VekFinder – Item-Suche für Spielkarten"

Name "VekFinder"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\VekFinder"
; A new version goes where the last one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "VekFinder"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "VekFinder installer"
VIAddVersionKey /LANG=0 "CompanyName" "VekFinder developers"
VIAddVersionKey /LANG=0 "LegalCopyright" "GPL-3.0-or-later"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vekfinder.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is taken where Windows speaks neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"

LangString ShortcutName ${LANG_ENGLISH} "${SHORTCUT_EN}"
LangString ShortcutName ${LANG_GERMAN} "${SHORTCUT_DE}"
LangString ShortcutComment ${LANG_ENGLISH} "Find the collectible items on your VEK game map"
LangString ShortcutComment ${LANG_GERMAN} "Finde die Sammel-Items auf deiner VEK-Spielkarte"

!include "${FILES}"

Section
  !insertmacro InstallFiles
  SetOutPath "$INSTDIR"
  ; The program keeps its files in %LOCALAPPDATA%\VekFinder while this file
  ; is beside it (src/app/ownfolder.h); the portable zip has none.
  FileOpen $0 "$INSTDIR\installed.txt" w
  FileWrite $0 "Installed by VekFinder's installer: VekFinder keeps its files in %LOCALAPPDATA%\VekFinder.$\r$\n"
  FileClose $0
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\$(ShortcutName).lnk" "$INSTDIR\vekfinder.exe" "" "$INSTDIR\vekfinder.exe" 0 \
    SW_SHOWNORMAL "" "$(ShortcutComment)"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "VekFinder"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "VekFinder developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vekfinder.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes the program's own files by name, never the folder's other files:
; the player's files (config.cfg, the pictures, results.dat, footprints.txt)
; are in %LOCALAPPDATA%\VekFinder, and stay.
Section "Uninstall"
  Delete "$SMPROGRAMS\${SHORTCUT_EN}.lnk"
  Delete "$SMPROGRAMS\${SHORTCUT_DE}.lnk"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; Only when empty: a folder the player chose may hold more.
  RMDir "$INSTDIR"
SectionEnd
