# Maps drive J: of the prefix to the empty folder jdrive for this case.
mkdir -p jdrive
ln -sfn "$PWD/jdrive" "$WINEPREFIX/dosdevices/j:"
