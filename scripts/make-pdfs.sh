#!/usr/bin/env bash
# Writes the PDFs of testdata/pdf as PDF tools write them: Ghostscript makes a three-page
# document, qpdf rewrites it with object streams and encrypts it with and without a user
# password. The PDF reader's tests read the committed files, and its fuzz target starts from
# copies of three; run this by hand to make them again (needs the ghostscript and qpdf
# packages).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="$root/testdata/pdf"
mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o "$work/gs.pdf" -c '
  /Helvetica findfont 24 scalefont setfont
  [(one) (two) (three)] { 72 720 moveto show showpage } forall'

# The same pages each way (the unencrypted ones with identifiers made from their content).
qpdf --deterministic-id --object-streams=disable "$work/gs.pdf" "$folder/three-pages.pdf"
qpdf --deterministic-id --object-streams=generate "$folder/three-pages.pdf" "$folder/object-streams.pdf"
encrypt() {  # file, user password, key bits and options
  local file=$1
  shift
  qpdf --encrypt "$@" -- "$folder/three-pages.pdf" "$folder/$file"
}
encrypt empty-user-password-aes256.pdf "" owner 256
encrypt empty-user-password-aes128.pdf "" owner 128 --use-aes=y
encrypt user-password.pdf secret owner 256

grep -q /ObjStm "$folder/object-streams.pdf"
for file in "$folder"/*.pdf; do
  qpdf --check --password=owner "$file" >/dev/null
done
for name in object-streams empty-user-password-aes256 user-password; do
  cp "$folder/$name.pdf" "$root/fuzz/corpus/PdfDocument/${name//-/_}.pdf"
done
