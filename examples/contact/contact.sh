#!/bin/sh
# A contact card asked for in a masked form: the telephone number and the
# postcode typed into their masks, digits only, the name raised to capitals,
# the country shown and not changed; then a question before it is kept. Run it as it is, or with
# DIALOG=/path/to/cellkit-dialog for a build that is not installed.
# Writes the card to standard output, one "field: value" a line.
DIALOG=${DIALOG:-cellkit-dialog}

# The answers come on standard output (--stdout), one line a field; the box
# is drawn on the terminal all the same.
card=$("$DIALOG" --stdout --title "Contact" --maskedform \
  "Who shall we call? Up and Down move, Enter keeps, Esc leaves." 0 0 0 \
  "Name:"     1 1 "" 1 11 20 0 0 ""                 upper \
  "Phone:"    2 1 "" 2 11 0  0 0 "(___) ___-____"   digits \
  "Postcode:" 3 1 "" 3 11 0  0 0 "_____"            digits \
  "Country:"  4 1 "UK" 4 11 2  0 2 ""               "")
status=$?
case $status in
  0) ;;
  1) echo "No card: cancelled." >&2; exit 1 ;;
  *) echo "No card: Esc, or cellkit-dialog refused (status $status)." >&2; exit "$status" ;;
esac

# One value a line, in the form's order.
name=$(printf '%s\n' "$card" | sed -n 1p)
phone=$(printf '%s\n' "$card" | sed -n 2p)
postcode=$(printf '%s\n' "$card" | sed -n 3p)
country=$(printf '%s\n' "$card" | sed -n 4p)

if ! "$DIALOG" --title "Contact" --yesno "Keep this card?\n\n$name\n$phone\n$postcode $country" 0 0; then
  echo "No card: not kept." >&2
  exit 1
fi
printf 'name: %s\nphone: %s\npostcode: %s\ncountry: %s\n' "$name" "$phone" "$postcode" "$country"
