#!/usr/bin/perl
# Writes the program icon: a 32 x 32 true-colour picture of a white "V" on a blue rounded
# square, as an .ico file (one image, 32-bit pixels with alpha and an AND mask).
use strict;
use warnings;

my $out = shift or die "usage: MakeIcon.pl out.ico\n";
my $n = 32;
my @rows;
for my $y (0 .. $n - 1) {
    my $row = '';
    for my $x (0 .. $n - 1) {
        my ($cx, $cy) = ($x < 4 ? 4 : $x > 27 ? 27 : $x, $y < 4 ? 4 : $y > 27 ? 27 : $y);
        my $inside = (($x - $cx) ** 2 + ($y - $cy) ** 2) <= 16.5;
        my ($r, $g, $b, $a) = (0, 0, 0, 0);
        if ($inside) {
            my $shade = int(150 + 70 * (31 - $y) / 31);
            ($r, $g, $b, $a) = (30, 70, $shade, 255);
            # The two strokes of the V meet at the bottom centre.
            my $t = ($y - 7) / 18;
            if ($t >= 0 && $t <= 1) {
                my $left = 7 + 8.5 * $t;
                my $right = 24 - 8.5 * $t;
                if (abs($x + 0.5 - $left) < 2.6 || abs($x + 0.5 - $right) < 2.6) { ($r, $g, $b) = (250, 250, 255); }
            }
        }
        $row .= pack('C4', $b, $g, $r, $a);
    }
    unshift @rows, $row;        # bottom-up rows
}
my $pixels = join '', @rows;
my $mask = "\0" x (4 * $n);     # 32 rows of 4 bytes: alpha decides
my $bih = pack('V l l v v V V l l V V', 40, $n, 2 * $n, 1, 32, 0, length($pixels) + length($mask), 0, 0, 0, 0);
my $image = $bih . $pixels . $mask;
my $dir = pack('v v v', 0, 1, 1) . pack('C C C C v v V V', $n, $n, 0, 0, 1, 32, length($image), 6 + 16);
open(my $fh, '>:raw', $out) or die "$out: $!\n";
print $fh $dir, $image;
close($fh);
