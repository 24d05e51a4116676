#!/usr/bin/env bash
# Runs a test program in a fresh Xvfb server; exit 77 (skipped) when Xvfb is not installed.
set -euo pipefail
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIPPED: Xvfb is not installed (apt-get install xvfb xauth), so the window cannot be tested"
    exit 77
fi
exec xvfb-run -a -s "-screen 0 ${XVFB_SCREEN:-1280x800x24}" "$@"
