#!/usr/bin/env bash
# The README tells an author where the game reads its key configuration and how to make the file:
# the path it names is the game's own, and the example it gives, run as PowerShell's binary writer
# would, makes the 108 bytes the game's reader takes whole, written to that path.
# Usage: readme_keys_test.sh source-root
set -u -o pipefail
ROOT=$1
README=$ROOT/README.md
# The game's path, as its table of project paths holds it.
path=$(grep -o '"user_data[^"]*KeyConfig.dat"' "$ROOT/model/ProjectPaths.cpp" | tr -d '"' | sed 's/\\\\/\\/g')
[ -n "$path" ] || { echo "FAILED: no key configuration path in model/ProjectPaths.cpp" >&2; exit 1; }
status=0
if ! grep -qF "\`$path\`" "$README"; then
  echo "FAILED: the README does not name $path" >&2
  status=1
fi
# Every other mention of the file says where the game reads it or that it is not read there.
while IFS= read -r line; do
  case "$line" in
    *"$path"*|*"not read"*|*"KeyConfig.dat\`, made by the author"*) ;;
    *) echo "FAILED: the README names KeyConfig.dat elsewhere: $line" >&2; status=1 ;;
  esac
done < <(grep -F 'KeyConfig.dat' "$README")
# The example: the PowerShell block that writes the file, its writes replayed as bytes.
example=$(awk '/^```/{inside=!inside; if (!inside && block ~ /KeyConfig/) {print block; exit} block=""; next} inside{block=block $0 "\n"}' "$README")
[ -n "$example" ] || { echo "FAILED: the README gives no example that writes the file" >&2; exit 1; }
printf '%s' "$example" | perl -e '
  local $/; my $ps = <STDIN>; my $bytes = "";
  my ($list) = $ps =~ /foreach \(\$k in ([\d,]+)\)/ or die "no key list\n";
  my ($body) = $ps =~ /foreach \([^)]*\) \{([^}]*)\}/ or die "no loop\n";
  my $write = sub { my ($type, $v) = @_; $bytes .= $type eq "int" ? pack("V", $v) : pack("v", $v) };
  for my $k (split /,/, $list) {
    while ($body =~ /Write\(\[(int|int16)\](\$k|\d+)\)/g) { $write->($1, $2 eq q($k) ? $k : $2) }
  }
  my ($tail) = $ps =~ /\}(.*)/s;
  while ($tail =~ /\$w\.Write\(\[(int|int16)\](\d+)\)/g) { $write->($1, $2) }
  $ps =~ /WriteAllBytes\("\$PWD\\([^"]+)"/ or die "no file written\n";
  print "$1\n";
  die "the example writes " . length($bytes) . " bytes, not 108\n" if length($bytes) != 108;
  my @entries = map { [unpack("Vvv", substr($bytes, 8 * $_, 8))] } 0 .. 11;
  for my $e (@entries) { die "an entry on device $e->[0]\n" if $e->[0] > 8 }
  my ($count, $joysticks, $use) = unpack("VVV", substr($bytes, 96, 12));
  die "count $count, use $use\n" unless $count == 12 && $use == 1;
' > /tmp/readme_keys.$$ 2>&1 || { echo "FAILED: the example: $(cat /tmp/readme_keys.$$)" >&2; status=1; }
written=$(head -1 /tmp/readme_keys.$$)
rm -f /tmp/readme_keys.$$
if [ $status = 0 ] && [ "$written" != "$path" ]; then
  echo "FAILED: the example writes $written, the game reads $path" >&2
  status=1
fi
[ $status = 0 ] && echo "1 passed, 0 failed"
exit $status
