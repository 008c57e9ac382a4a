# Lines of 1 MiB: a comment, a Cc pattern and a sender pattern; entries of
# 1 MiB to send from files.
python3 - <<'PY'
n = 1048576
with open("Quorvex.conf", "w", newline="") as f:
    f.write("#" + "c" * n + "\n")              # a comment of 1 MiB
    f.write("TO=^ok@corp\\.jp$\n")
    f.write("CC=^" + "q" * n + "$\n")          # a pattern of 1 MiB
    f.write("[" + "s" * n + "]\n")             # a sender pattern of 1 MiB
    f.write("TO=.*\n")
open("cc-match.txt", "w").write("q" * n)
open("cc-short.txt", "w").write("q" * (n - 1))
open("to-long.txt", "w").write("ok@corp.jp\n" + "z" * n)
PY
