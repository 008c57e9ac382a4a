# Two configurations to copy in: a.conf allows a@corp.jp; old-b.conf allows
# b@corp.jp and is older than any file the run writes.
printf 'TO=^a@corp\\.jp$\n' >a.conf
printf 'TO=^b@corp\\.jp$\n' >old-b.conf
touch -d '2001-01-01 00:00:00' old-b.conf
