#!/bin/sh
# CheckLinks.sh VX7: the test program holds no line streaming and does not
# load the path viewer.
set -e
if nm -C "$1" | grep -q SendCommandLine; then
    echo "VX7 contains SendCommandLine" >&2
    exit 1
fi
if ldd "$1" | grep -q routeview; then
    echo "VX7 links routeview" >&2
    exit 1
fi
