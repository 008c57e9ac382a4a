# 399 nested groups compile; 400 do not (the line is skipped); an entry of
# 1 MiB for the listing.
python3 - <<'PY'
with open("Quorvex.conf", "w", newline="") as f:
    f.write("TO=^" + "(" * 399 + "ok@corp\\.jp" + ")" * 399 + "$\n")
    f.write("TO=" + "(" * 400 + "x" + ")" * 400 + "\n")
    f.write("[^boss@corp\\.jp$]\nTO=^y@corp\\.jp$\n")
open("to-huge.txt", "w").write("z" * 1048576)
PY
