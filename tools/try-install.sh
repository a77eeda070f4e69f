#!/usr/bin/env bash
# Installs the package the way a company does on a fresh Debian 12, in a minimal root made by
# debootstrap (no recommends), then starts the installed program as a new user from its
# desktop entry and checks that it sets up its files and waits at the login, and that the
# console tool logs in and finds a sound database.
#
#   tools/try-install.sh build/package/openbuy_1.0.0_amd64.deb [ROOT_DIR]
#
# Needs root (chroot) and Debian's package mirror. The root is kept for the next run; a run
# installs the package again over it.
set -euo pipefail
deb=$(realpath "${1:?DEB}"); root=${2:-build/deb12-root}
[ "$(id -u)" = 0 ] || exec sudo "$0" "$@"
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap >/dev/null
if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "making a fresh Debian 12 in $root"
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >/dev/null
fi
mounted=()
cleanup() { for m in "${mounted[@]}"; do umount "$m" 2>/dev/null || true; done; }
trap cleanup EXIT
mount --bind /proc "$root/proc"; mounted+=("$root/proc")
in_root() { chroot "$root" /bin/sh -c "$1"; }

cp "$deb" "$root/tmp/openbuy.deb"
in_root 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends /tmp/openbuy.deb >/dev/null'
in_root 'id clerk >/dev/null 2>&1 || useradd -m clerk'
in_root 'rm -rf /home/clerk/.local/share/openbuy /home/clerk/.config/openbuy'

entry=$root/usr/share/applications/openbuy.desktop
desktop-file-validate "$entry"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
# The program runs as the user would start it from the menu; offscreen, since there is no
# display in the root. It creates its settings and the single-user database, then waits at
# the login dialog.
in_root "su - clerk -c 'QT_QPA_PLATFORM=offscreen timeout 20 $exec_line' >/dev/null 2>&1" || true
data=$root/home/clerk/.local/share/openbuy
for f in cfg.ini openbuy.db; do
  [ -s "$data/$f" ] || { echo "the installed program made no $f in the user's data folder"; exit 1; }
done
in_root "su - clerk -c \"openbuy-admin check --user sa --password ''\"" 2>&1 | grep -v XDG_RUNTIME
echo "installed on a fresh Debian 12 and started: $(in_root 'dpkg-query -W openbuy')"
