# The growth of the host's private memory and handles from the first stats
# line of the transcript to the last: a fixed allowance for the heap's own
# bookkeeping, far below what 10,000 leaked texts or 100 leaked
# configurations would add. The figures go to standard error.
read -r bytes0 handles0 bytes1 handles1 < <(sed -n 's/^stats private_bytes=\([0-9]*\) handles=\([0-9]*\)$/\1 \2/p' transcript.raw | tr '\n' ' ')
echo "figure soak private_bytes ${bytes0:-?} -> ${bytes1:-?}, handles ${handles0:-?} -> ${handles1:-?}" >&2
if [ -z "${handles1:-}" ]; then
    echo "soak limits: no two stats lines"
elif [ $((bytes1 - bytes0)) -le 262144 ] && [ $((handles1 - handles0)) -le 2 ]; then
    echo "soak limits: private bytes grew by at most 262144, handles by at most 2"
else
    echo "soak limits: private bytes grew by $((bytes1 - bytes0)), handles by $((handles1 - handles0))"
fi
