#!/usr/bin/perl
# Writes a raw 16-bit mono tone of 440 Hz at 22050 Hz: the audio of the OGG test fixtures.
# Usage: tone.pl OUTPUT SECONDS
use strict;
my ($out, $seconds) = @ARGV;
open(my $fh, '>', $out) or die "cannot write $out";
binmode $fh;
my $rate = 22050;
for my $i (0 .. int($rate * $seconds) - 1) {
    print $fh pack('s<', int(8000 * sin(2 * 3.14159265 * 440 * $i / $rate)));
}
close $fh or die "cannot write $out";
