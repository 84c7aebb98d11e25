#!/usr/bin/env bash
# Builds the Debian package build/veltaro_<version>_<arch>.deb (cpack; the demo edition is built
# by the kit the first time) and checks what it installs: the desktop entry
# (desktop-file-validate), the AppStream metainfo with and without its screenshots
# (appstreamcli) and the package (lintian: errors and warnings fail; it still reports, as
# information only, the demo edition's size under /usr/share of an architecture-dependent
# package and the binaries' hardening flags).
# Run after scripts/build.sh (or scripts/test-all.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --parallel "$(nproc)" --target veltaro veltaro-kit packaging_files
rm -f build/veltaro_*.deb
(cd build && cpack -G DEB)
deb=$(ls build/veltaro_*.deb)
echo "package: $deb"

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
dpkg-deb -x "$deb" "$staging"
desktop-file-validate "$staging"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$staging"/usr/share/metainfo/*.metainfo.xml
# The metainfo with its screenshots (as built when their web folder is given): valid too, and each
# screenshot one of the handbook's pictures in the package, of the size it states.
with_shots=build/packaging/org.veltaro.Veltaro.metainfo-screenshots.xml
appstreamcli validate --no-net "$with_shots"
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/<]*\)</image>.*|\3 \1 x \2|p' \
    "$with_shots")
[ -n "$shots" ] || { echo "$with_shots names no screenshots" >&2; exit 1; }
while read -r name size; do
    picture=$staging/usr/share/doc/veltaro/handbook/shots/$name
    [ -e "$picture" ] || { echo "screenshot $name is not in the package" >&2; exit 1; }
    file -b "$picture" | grep -q "^PNG image data, $size," ||
        { echo "screenshot $name is not $size: $(file -b "$picture")" >&2; exit 1; }
done <<<"$shots"
echo "AppStream screenshots: $(echo "$shots" | wc -l), each in the package"
# Every file the program needs at run time is in place.
for file in usr/bin/veltaro usr/bin/veltaro-kit usr/share/veltaro/Data/systxt/Set.ini \
    usr/share/icons/hicolor/scalable/apps/org.veltaro.Veltaro.svg \
    usr/share/icons/hicolor/48x48/apps/org.veltaro.Veltaro.png \
    usr/share/man/man1/veltaro.1.gz usr/share/man/man1/veltaro-kit.1.gz \
    usr/share/doc/veltaro/copyright usr/share/doc/veltaro/handbook/handbook.html; do
    [ -e "$staging/$file" ] || { echo "missing in the package: /$file" >&2; exit 1; }
done
# One version everywhere: the package, both programs and the AppStream release.
version=$(dpkg-deb --field "$deb" Version)
for shown in "$("$staging"/usr/bin/veltaro --version)" "$("$staging"/usr/bin/veltaro-kit --version)"; do
    [ "${shown##* }" = "$version" ] || { echo "version $shown is not the package's $version" >&2; exit 1; }
done
grep -q "<release version=\"$version\"" "$staging"/usr/share/metainfo/*.metainfo.xml ||
    { echo "the AppStream release is not version $version" >&2; exit 1; }
echo "version $version in the package, both programs and AppStream"
dpkg-deb --field "$deb" Depends

lintian --fail-on error,warning --info "$deb"
echo "package checks passed"
