#!/usr/bin/env bash
# appstreamcli validate on the AppStream file, without the network; ends with
# appstreamcli's code, non-zero on any warning or error.
# The project has no web page, and AppStream 1.0 warns about the missing
# homepage address (url-homepage-missing): that one finding, by its tag, is
# made information instead of being answered with an invented address.
# AppStream before 1.0 (Debian 12 has 0.16) does not know the tag, refuses
# to override it, and never reports it, so it is overridden from 1.0 on only.
#
#   validar-metainfo.sh [--pedantic] FILE.metainfo.xml
set -euo pipefail

version=$(appstreamcli --version | sed -n 's/^AppStream version: \([0-9]*\)\..*/\1/p')
opciones=(--no-net)
((${version:-0} >= 1)) && opciones+=(--override=url-homepage-missing=info)
exec appstreamcli validate "${opciones[@]}" "$@"
