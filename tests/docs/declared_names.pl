#!/usr/bin/perl
# Prints, one a line, every function and global variable that the C headers
# given as arguments declare, and every macro that renames one of them
# (`#define gettext cellkit_gettext`): what needs a manual page. Comments,
# preprocessor lines and the bodies of structs, unions and enums are dropped
# first; a typedef declares a type, not a function.
use strict;
use warnings;

local $/;
my %seen;
my @renames;
for my $header (@ARGV) {
    open(my $in, '<', $header) or die "$header: $!\n";
    my $text = <$in>;
    close($in);
    $text =~ s{/\*.*?\*/}{ }gs;
    $text =~ s{//[^\n]*}{}g;
    push @renames, [$1, $2] while $text =~ /^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+(\w+)[ \t]*$/mg;
    $text =~ s{^[ \t]*#(?:[^\n]*\\\n)*[^\n]*}{}mg;
    $text =~ s{extern\s+"C"\s*\{}{}g;
    $text =~ s{__attribute__\s*\(\(.*?\)\)}{}gs;
    $text =~ s{\bCELLKIT_LINK\s*\(\s*\w+\s*\)}{}g;    # the link name, after a declaration
    1 while $text =~ s{\{[^{}]*\}}{ }g;
    $text =~ s{\}}{}g;
    for my $statement (split /;/, $text) {
        $statement =~ s/\s+/ /g;
        $statement =~ s/^ //;
        next if $statement eq '' || $statement =~ /^typedef\b/;
        my $name;
        if ($statement =~ /^extern\b[^(]*\(\s*\*\s*(\w+)\s*\)\s*\(/) {    # a pointer to a function
            $name = $1;
        } elsif ($statement =~ /(\w+)\s*\(/) {              # a function
            $name = $1;
        } elsif ($statement =~ /^extern\b.*?(\w+)\s*(?:\[[^\]]*\]\s*)*$/) {  # a variable
            $name = $1;
        }
        print "$name\n" if defined $name && !$seen{$name}++;
    }
}
for my $rename (@renames) {
    my ($macro, $name) = @$rename;
    print "$macro\n" if $seen{$name} && !$seen{$macro}++;
}
