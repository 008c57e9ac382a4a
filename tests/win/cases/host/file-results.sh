# What the file commands left: the bytes "write" wrote, and the age that
# "touch" gave the file (about an hour).
echo "plain.txt bytes=$(od -An -v -tx1 plain.txt | tr -d ' \n')"
age=$(($(date +%s) - $(stat -c %Y plain.txt)))
if [ "$age" -ge 3500 ] && [ "$age" -le 3700 ]; then echo "plain.txt age=about-3600"; else echo "plain.txt age=$age"; fi
