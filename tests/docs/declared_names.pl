#!/usr/bin/perl
# Prints, one a line, every name that the C headers given as arguments
# declare: functions, global variables, types (struct, union and enum tags,
# typedef names), enumeration constants, and every macro that renames one of
# them (`#define gettext cellkit_gettext`): what needs a manual page.
# Comments and preprocessor lines are dropped first; then the constants and
# tags are read, and the bodies of structs, unions and enums dropped; a
# typedef declares a type, not a function.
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
    my @names;
    while ($text =~ /\benum\b\s*(\w*)\s*\{([^{}]*)\}/g) {
        my ($tag, $body) = ($1, $2);
        push @names, $tag if $tag ne '';
        push @names, $1 while $body =~ /(?:^|,)\s*(\w+)/g;
    }
    push @names, $1 while $text =~ /\b(?:struct|union)\s+(\w+)\s*\{/g;
    1 while $text =~ s{\{[^{}]*\}}{ }g;
    $text =~ s{\}}{}g;
    for my $statement (split /;/, $text) {
        $statement =~ s/\s+/ /g;
        $statement =~ s/^ //;
        next if $statement eq '';
        my $name;
        if ($statement =~ /^typedef\b.*?(\w+)\s*$/) {                  # a type's name
            $name = $1;
        } elsif ($statement =~ /^extern\b[^(]*\(\s*\*\s*(\w+)\s*\)\s*\(/) {    # a pointer to a function
            $name = $1;
        } elsif ($statement =~ /(\w+)\s*\(/) {              # a function
            $name = $1;
        } elsif ($statement =~ /^extern\b.*?(\w+)\s*(?:\[[^\]]*\]\s*)*$/) {  # a variable
            $name = $1;
        }
        push @names, $name if defined $name;
    }
    for my $name (@names) {
        print "$name\n" if !$seen{$name}++;
    }
}
for my $rename (@renames) {
    my ($macro, $name) = @$rename;
    print "$macro\n" if $seen{$name} && !$seen{$macro}++;
}
