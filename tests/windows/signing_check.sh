#!/usr/bin/env bash
# Signs copies of the Windows programs with a throwaway certificate and checks the
# signatures with osslsigncode: SHA-256, the product's name and web address, valid against
# that certificate.
#   signing_check.sh SIGN_SCRIPT FILE.exe...
set -euo pipefail
sign=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Corvexa test signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
export CORVEXA_SIGN_PASS="throwaway-$$"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/sign.p12" -passout env:CORVEXA_SIGN_PASS
export CORVEXA_SIGN_PFX="$work/sign.p12"

status=0
for exe in "$@"; do
  copy="$work/$(basename "$(dirname "$(dirname "$exe")")")-$(basename "$exe")"
  cp "$exe" "$copy"
  "$sign" https://corvexa.example/ "$copy" >/dev/null
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$copy" 2>&1 || true)
  for expected in "Signature verification: ok" "Message digest algorithm  : SHA256" \
                  "Text description: Corvexa" "URL description: https://corvexa.example/"; do
    if ! grep -qF "$expected" <<<"$report"; then
      echo "$exe: the signature check lacks '$expected'"
      status=1
    fi
  done
done
[ "$status" -eq 0 ] && echo "signed and verified: $*"
exit "$status"
