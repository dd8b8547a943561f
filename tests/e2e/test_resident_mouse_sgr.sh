#!/usr/bin/env bash
# The mouse in the pop-up with SGR reports: the pop-up's terminal type is
# xterm-256color, whose mouse reports tmux sends in the SGR form.
E2E_TERM=xterm-256color exec bash "$(dirname "$0")/test_resident_mouse.sh" "$1"
