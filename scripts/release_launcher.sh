#!/bin/sh
# zentrova.sh in the release archive: runs the demo from its own folder, where data/ is, with the
# arguments it is given. It may be started through a symlink of any name, from any folder: the
# folder is the real file's, never the link's. ZENTROVA_EMULATOR, when set, is a shell command
# to run the demo through (for instance "qemu-arm -L /path/to/a/root"; quote a path that holds
# spaces).
here=$(readlink -f "$0") || exit 1
cd "${here%/*}" || exit 1
eval "exec ${ZENTROVA_EMULATOR:-} ./zentrova \"\$@\""
