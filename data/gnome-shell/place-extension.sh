# shellcheck shell=sh
# SPDX-License-Identifier: GPL-3.0-or-later
# sh place-extension.sh SHARE_DIR: puts in SHARE_DIR/gnome-shell/extensions/
# a link to the form of the circles extension that this machine's GNOME Shell
# loads, out of the two installed in SHARE_DIR/vekfinder/gnome-shell/ (43 for
# GNOME 43 and 44, 45 for 45 and later); without a GNOME Shell it takes the
# link away. Run by the package's postinst (also when gnome-shell is
# installed, upgraded or removed) and by the install from source.
set -e
share=$1
uuid=vekfinder-circles@vekfinder.github.io
link=$share/gnome-shell/extensions/$uuid

# The shell's major version: from the shell itself, or, while an upgrade has
# unpacked a shell that cannot run yet, from dpkg.
major=""
if command -v gnome-shell >/dev/null 2>&1; then
  major=$(gnome-shell --version 2>/dev/null | sed -n 's/^GNOME Shell \([0-9][0-9]*\).*/\1/p')
  if [ -z "$major" ] && command -v dpkg-query >/dev/null 2>&1; then
    major=$(dpkg-query -W -f='${Version}' gnome-shell 2>/dev/null | sed -n 's/^\([0-9]*:\)\{0,1\}\([0-9][0-9]*\).*/\2/p')
  fi
fi

if [ -d "$link" ] && [ ! -L "$link" ]; then
  echo "place-extension: $link is a folder of its own, left as it is" >&2
  exit 0
fi
if [ -z "$major" ]; then
  rm -f "$link"
  exit 0
fi
form=43
[ "$major" -ge 45 ] && form=45
mkdir -p "$share/gnome-shell/extensions"
ln -sfn "$share/vekfinder/gnome-shell/$form/$uuid" "$link"
