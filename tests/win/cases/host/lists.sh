# Recipient lists as files: a CR LF list for To and a single Bcc entry.
printf 'ann@example.com\r\nbob@evil.example\r\n' >to.txt
printf 'archive@example.com' >bcc.txt
