#!/usr/bin/env bash
# Downloads Debian 12 source packages, each at the version named, into DIR
# (the .dsc and its tarballs, not unpacked) through a private apt
# configuration with a deb-src entry for the system's own mirror: the
# system's apt setup is neither needed nor changed.
#   scripts/debian-source.sh DIR PACKAGE=VERSION...
set -eu
dir=$1
shift
mkdir -p "$dir/apt/lists/partial" "$dir/apt/cache/archives/partial"
cd "$dir"
mirror=$(sed -nE 's/^(URIs:[[:space:]]*|deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)(https?:\/\/[^ ]*debian\/?)([[:space:]].*)?$/\3/p' \
         /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | grep -v security | head -n1)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror:-http://deb.debian.org/debian} bookworm main" >apt/sources.list
opts=(-o Dir::Etc::SourceList="$PWD/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
      -o Dir::State::Lists="$PWD/apt/lists" -o Dir::Cache="$PWD/apt/cache" -o APT::Sandbox::User=root)
apt-get "${opts[@]}" update -q
apt-get "${opts[@]}" source --download-only "$@"
