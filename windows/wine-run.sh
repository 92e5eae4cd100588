#!/usr/bin/env bash
# CTest's emulator for the cross-built programs: runs one under Wine, quietly. The prefix, the DLL
# path and the scratch drive come from test.sh.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
exec wine "$@"
