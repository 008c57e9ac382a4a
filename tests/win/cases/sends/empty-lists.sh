# An empty configuration, which refuses every send it checks, and two files
# with the same old time: allow-a.conf allows a@corp.jp, allow-b.conf only
# b@corp.jp.
: >Quorvex.conf
printf 'TO=^a@corp\\.jp$\n' >allow-a.conf
printf 'TO=^b@corp\\.jp$\n' >allow-b.conf
touch -d '2001-01-01 00:00:00' allow-a.conf allow-b.conf
