# The folder tree of the configuration path cases: the DLL under two names in
# Mail.x\Plugins, each with its own configuration, and the files that a
# derivation from the wrong '.' would name, each allowing only
# parent@example.com.
mkdir -p Mail.x/Plugins
cp "$QUORVEX_WIN_BUILD/Quorvex.dll" Mail.x/Plugins/Quorvex.old.dll
cp "$QUORVEX_WIN_BUILD/Quorvex.dll" Mail.x/Plugins/Quorvex
data=$(dirname "$0")/../../data
cp "$data/only-old.conf" Mail.x/Plugins/Quorvex.old.conf
cp "$data/only-noext.conf" Mail.x/Plugins/Quorvex.conf
cp "$data/only-parent.conf" Mail.conf
cp "$data/only-parent.conf" Mail.x/Plugins/Quorvex.old.dll.conf
