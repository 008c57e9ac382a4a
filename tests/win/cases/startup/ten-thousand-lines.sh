# 10,000 lines, CR LF: a comment, 999 default rules (user<i>, keys rotating
# ALL, TO, CC, BCC), then 180 sections of 50 lines for the senders boss<k>,
# each a header and 49 lines of TO rules for partner<k>-<j> with a comment
# every tenth line.
awk 'BEGIN {
    keys[0] = "ALL"; keys[1] = "TO"; keys[2] = "CC"; keys[3] = "BCC"
    printf "# 10,000-line allow-list for the start-up test\r\n"
    for (i = 0; i < 999; i++) printf "%s=^user%d@corp\\.example$\r\n", keys[i % 4], i
    for (k = 0; k < 180; k++) {
        printf "[^boss%d@corp\\.example$]\r\n", k
        for (p = 1; p <= 49; p++) {
            if (p % 10 == 0) printf "# group %d\r\n", p
            else printf "TO=^partner%d-%d@firm\\.example$\r\n", k, p
        }
    }
}' >Quorvex.conf
echo "Quorvex.conf lines=$(wc -l <Quorvex.conf)"
