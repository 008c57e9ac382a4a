# Unmaps drive J: and tells what the run left there.
rm -f "$WINEPREFIX/dosdevices/j:"
files=$(ls -A jdrive | tr "\n" " ")
echo "files on J: ${files:-none}"
