#!/usr/bin/env bash
# Makes the installers of the signature-check test from a small program:
# a test root, a publisher and a foreign signer under it (openssl), then
# signed, foreign-signed, tampered and unsigned copies (osslsigncode).
#   make_signed_installers.sh <program.exe> <output folder>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
cd "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=Tavlen Test Root" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$work/root.key" -out root.pem 2>/dev/null
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' > "$work/leaf.cnf"
for who in publisher:"Tavlen Test Publisher" foreign:"Someone Else"; do
  name=${who%%:*}
  cn=${who#*:}
  openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=$cn" -keyout "$work/$name.key" -out "$work/$name.csr" 2>/dev/null
  openssl x509 -req -sha256 -days 3650 -in "$work/$name.csr" -CA root.pem -CAkey "$work/root.key" \
    -set_serial "0x$(openssl rand -hex 8)" -extfile "$work/leaf.cnf" -out "$work/$name.pem" 2>/dev/null
  osslsigncode sign -certs "$work/$name.pem" -ac root.pem -key "$work/$name.key" -h sha256 -n "Tavlen" \
    -in "$program" -out "$work/$name.exe" >/dev/null
done
cp "$work/publisher.exe" signed.exe
cp "$work/foreign.exe" foreign.exe
cp "$program" unsigned.exe
# One byte of the code changed after signing: the signature no longer matches.
cp "$work/publisher.exe" tampered.exe
byte=$(od -An -tu1 -j 1100 -N1 tampered.exe | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of=tampered.exe bs=1 seek=1100 conv=notrunc 2>/dev/null
