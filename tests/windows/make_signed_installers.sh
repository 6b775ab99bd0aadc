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
# The same publisher name under a second root that is trusted too: only the
# pinned certificate tells the two apart.
openssl req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650 -subj "/CN=Another Trusted Root" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$work/root2.key" -out root2.pem 2>/dev/null
openssl req -newkey rsa:2048 -nodes -sha256 -subj "/CN=Tavlen Test Publisher" -keyout "$work/impostor.key" \
  -out "$work/impostor.csr" 2>/dev/null
openssl x509 -req -sha256 -days 3650 -in "$work/impostor.csr" -CA root2.pem -CAkey "$work/root2.key" \
  -set_serial "0x$(openssl rand -hex 8)" -extfile "$work/leaf.cnf" -out "$work/impostor.pem" 2>/dev/null
osslsigncode sign -certs "$work/impostor.pem" -ac root2.pem -key "$work/impostor.key" -h sha256 -n "Tavlen" \
  -in "$program" -out impostor.exe >/dev/null
# The pins of the real publisher: its certificate's SHA-256 thumbprint and
# the SHA-256 of its public key (SubjectPublicKeyInfo), in hexadecimal.
openssl x509 -in "$work/publisher.pem" -outform DER | openssl dgst -sha256 -r | cut -d' ' -f1 > publisher.sha256
openssl x509 -in "$work/publisher.pem" -pubkey -noout | openssl pkey -pubin -outform DER | openssl dgst -sha256 -r \
  | cut -d' ' -f1 > publisher-key.sha256
openssl x509 -in "$work/impostor.pem" -outform DER | openssl dgst -sha256 -r | cut -d' ' -f1 > impostor.sha256
cp "$work/publisher.exe" signed.exe
cp "$work/foreign.exe" foreign.exe
cp "$program" unsigned.exe
# One byte of the code changed after signing: the signature no longer matches.
cp "$work/publisher.exe" tampered.exe
byte=$(od -An -tu1 -j 1100 -N1 tampered.exe | tr -d ' ')
printf "$(printf '\\%03o' $(((byte + 1) % 256)))" | dd of=tampered.exe bs=1 seek=1100 conv=notrunc 2>/dev/null
