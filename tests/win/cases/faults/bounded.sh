# A pattern whose search the library bounds, padded by a comment group of
# 1,000 bytes.
printf 'TO=(x+x+)+y(?#%s)\n' "$(printf 'p%.0s' $(seq 1000))" >Quorvex.conf
