#!/usr/bin/env bash
# Makes docs/captura.png, the screenshot shown in the README: the main window
# as the demonstration of scripts/ejecutar.sh shows it on a virtual display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec bash scripts/ejecutar.sh --demo --captura docs/captura.png
