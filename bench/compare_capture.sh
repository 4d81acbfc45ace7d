#!/usr/bin/env bash
# Compares a new --capture picture with a reference one (ImageMagick): away
# from shape edges the two must agree within a few levels; on and next to the
# reference's edges they may differ, where edges are smoothed differently.
#
#   bench/compare_capture.sh REFERENCE.png NEW.png [LEVELS]
#
# An edge is a pixel whose 3 x 3 neighbourhood in the reference spans more
# than LEVELS (default 6) in some channel, grown by one pixel for a fringe
# that reaches past it. Prints the counts and exits 1 when a pixel away from
# the edges differs by more than LEVELS.
set -euo pipefail
ref=$1
new=$2
levels=${3:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

percent=$(awk "BEGIN { print 100 * $levels / 255 }")
# Largest difference over the three channels, per pixel.
convert "$ref" "$new" -alpha off -compose difference -composite -separate \
    -evaluate-sequence max "$work/diff.png"
# Reference edges, grown by one pixel.
convert "$ref" -alpha off -morphology Edge Square:1 -separate -evaluate-sequence max \
    -threshold "$percent%" -morphology Dilate Square:1 "$work/edges.png"
# Differences where there is no edge.
convert "$work/diff.png" \( "$work/edges.png" -negate \) -compose multiply -composite \
    "$work/far.png"

count() { convert "$1" -threshold "$percent%" -format "%[fx:round(mean*w*h)]" info:; }
largest() { convert "$1" -format "%[fx:round(maxima*255)]" info:; }
edge_pixels=$(convert "$work/edges.png" -format "%[fx:round(mean*w*h)]" info:)
changed=$(count "$work/diff.png")
far=$(count "$work/far.png")
echo "edge pixels (grown): $edge_pixels"
echo "pixels differing by more than $levels levels: $changed (largest difference $(largest "$work/diff.png"))"
echo "of them away from edges: $far (largest difference there $(largest "$work/far.png"))"
[ "$far" -eq 0 ]
