#!/bin/sh
# A program of the links publication: it greets whoever it is given and
# leaves a line in hello.out beside itself.
dir=$(dirname "$0")
echo "hello $*" >> "$dir/hello.out"
