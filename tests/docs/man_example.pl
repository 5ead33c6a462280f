#!/usr/bin/perl
# Prints the program of a manual page's EXAMPLES section as a compiler reads
# it: the section's one .EX/.EE block with the roff escapes turned back into
# the characters they stand for. Dies, naming the page and what is wrong,
# when the section is missing, holds no block or more than one, or the
# block is not a whole program (its first line of code an #include, a main
# in it) or uses an escape not known here.
# Usage: man_example.pl PAGE
use strict;
use warnings;

my $page = shift // die "usage: man_example.pl PAGE\n";
open(my $in, '<', $page) or die "$page: $!\n";
my ($section, $in_block, @blocks) = ('', 0);
while (my $line = <$in>) {
    chomp $line;
    if ($line =~ /^\.SH\s+"?([^"]*)"?/) {
        $section = $1;
        next;
    }
    next unless $section eq 'EXAMPLES';
    if ($line eq '.EX') {
        push @blocks, [];
        $in_block = 1;
    } elsif ($line eq '.EE') {
        $in_block = 0;
    } elsif ($in_block) {
        push @{$blocks[-1]}, $line;
    }
}
close($in);

my %escapes = ('\-' => '-', '\e' => '\\', '\\\\' => '\\', '\&' => '', '\(aq' => "'",
               '\(dq' => '"', '\(ga' => '`', '\(ti' => '~', '\(ha' => '^', '\(rs' => '\\',
               '\(bu' => "\x{2022}", '\(en' => "\x{2013}", '\(em' => "\x{2014}");
@blocks or die "$page: no program in an EXAMPLES section (a .EX/.EE block after .SH EXAMPLES)\n";
@blocks == 1 or die "$page: " . @blocks . " .EX blocks in EXAMPLES; the section shows one whole program\n";
my $n = 0;
my @program;
for my $line (@{$blocks[0]}) {
    $n++;
    $line =~ /^\./ and die "$page: line $n of the example is a roff request ($line); write \\&. for a leading dot\n";
    $line =~ s{\\\[u([0-9A-F]{4,5})\]}{chr(hex($1))}ge;
    $line =~ s{(\\\(..|\\.)}{
        exists $escapes{$1} ? $escapes{$1}
                            : die "$page: line $n of the example: the escape $1 is not one a program can hold here\n"
    }ge;
    push @program, $line;
}
my $text = join("\n", @program) . "\n";
# The first line of code, past comments and blank lines, includes a header.
(my $code = $text) =~ s{/\*.*?\*/}{}gs;
$code =~ s{^\s*//[^\n]*\n}{}mg;
$code =~ /\A\s*#\s*include\b/ or die "$page: the example does not start with an #include: it is not a whole program\n";
$code =~ /\bmain\s*\(/ or die "$page: the example has no main: it is not a whole program\n";
binmode(STDOUT, ':encoding(UTF-8)');
print $text;
