# The DLL five folders of 200 bytes deep, so that its full path is over
# 1,024 bytes, with a configuration beside it that allows a@corp.jp; and the
# file that a module path cut at 1,023 bytes would name (the cut ends inside
# the last folder, whose name has no dot, so ".conf" is appended), allowing
# only b@corp.jp.
d=$(printf 'd%.0s' $(seq 200))
deep=$d/$d/$d/$d/$d
mkdir -p "$deep"
cp "$QUORVEX_WIN_BUILD/Quorvex.dll" "$deep/"
printf 'TO=^a@corp\\.jp$\n' >"$deep/Quorvex.conf"
win="Z:${PWD//\//\\}\\${deep//\//\\}\\Quorvex.dll"
cut=${win:0:1023}
other=${cut:2}.conf
printf 'TO=^b@corp\\.jp$\n' >"${other//\\//}"
if [ ${#win} -gt 1024 ]; then echo "module path over 1024 bytes"; else echo "module path only ${#win} bytes"; fi
