# 100,000 lines, CR LF: a comment every tenth line, each followed by an empty
# line, and 80,000 anchored To rules u<line>@corp.jp.
python3 - <<'PY'
with open("Quorvex.conf", "w", newline="") as f:
    for i in range(100000):
        f.write("# block %d\r\n" % i if i % 10 == 0 else "\r\n" if i % 10 == 1 else "TO=^u%d@corp\\.jp$\r\n" % i)
PY
echo "Quorvex.conf lines=$(wc -l <Quorvex.conf)"
