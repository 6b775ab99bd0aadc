#!/usr/bin/env bash
# The deploy folder is what a user installs: the program, the 32-bit
# screensaver file and sign-in helper beside it, every DLL that something in
# the folder imports (and none that nothing imports), and the licence texts of
# what ships beside our code. Reads the import tables with objdump; runs
# nothing.
#   deploy_folder_test.sh <deploy folder> <objdump>
set -uo pipefail
deploy=$1
objdump=$2
failed=0
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }

# DLLs every Windows 10 and 11 installation has. Anything else a program
# imports must be in the folder.
# (Wine has more, zlib1.dll among them: running under wine proves nothing here.)
system_dlls=" $(echo advapi32.dll authz.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll d3d11.dll d3d9.dll \
  dnsapi.dll dwmapi.dll dwrite.dll dxgi.dll evr.dll gdi32.dll gdiplus.dll imm32.dll iphlpapi.dll kernel32.dll \
  mf.dll mfplat.dll mfreadwrite.dll mpr.dll msvcrt.dll ncrypt.dll netapi32.dll ntdll.dll ole32.dll oleaut32.dll \
  opengl32.dll powrprof.dll propsys.dll secur32.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll urlmon.dll \
  user32.dll userenv.dll uxtheme.dll version.dll winhttp.dll wininet.dll winmm.dll winspool.drv wintrust.dll \
  ws2_32.dll wtsapi32.dll) "

# The programs, each where the program looks for it and of its machine type.
while read -r file format; do
  if [[ ! -f $deploy/$file ]]; then
    fail "$file is not in the folder"
    continue
  fi
  got=$("$objdump" -f "$deploy/$file" | sed -n 's/.*file format //p')
  [[ $got == "$format" ]] || fail "$file is $got, not $format"
done <<'PROGRAMS'
Tavlen.exe pei-x86-64
Tavlen.scr pei-i386
Wendlow.exe pei-i386
PROGRAMS

# Imports of every executable and plug-in in the folder.
mapfile -d '' modules < <(find "$deploy" -type f \( -iname '*.exe' -o -iname '*.dll' -o -iname '*.scr' \) -print0)
[[ ${#modules[@]} -gt 0 ]] || fail "no executables in $deploy"
declare -A in_folder imported
for dll in "$deploy"/*.dll; do
  [[ -f $dll ]] && in_folder[$(basename "${dll,,}")]=1
done
for module in "${modules[@]}"; do
  while read -r name; do
    name=${name,,}
    imported[$name]=1
    [[ -n ${in_folder[$name]:-} || $system_dlls == *" $name "* || $name == api-ms-win-* ]] ||
      fail "${module#"$deploy"/} imports $name, which is neither in the folder nor part of Windows"
  done < <("$objdump" -p "$module" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p' | tr -d '\r')
done
for name in "${!in_folder[@]}"; do
  [[ -n ${imported[$name]:-} ]] || fail "$name is in the folder but nothing imports it"
done

# Licence texts of what ships beside our code: one folder per part, none empty.
for part in Qt ICU libqrencode mingw-w64-runtime zlib nlohmann-json fonts; do
  dir=$deploy/licenses/$part
  if ! compgen -G "$dir/*" >/dev/null; then
    fail "no licence texts in licenses/$part"
    continue
  fi
  for text in "$dir"/*; do
    [[ -s $text ]] || fail "licenses/$part/$(basename "$text") is empty"
  done
done

echo "${#modules[@]} executables and plug-ins, ${#in_folder[@]} DLLs beside the program"
[[ $failed -eq 0 ]] && echo "deploy folder complete"
[[ $failed -eq 0 ]]
