#!/usr/bin/env bash
# Signs copies of the Windows programs with a throwaway certificate, time-stamped by a
# throwaway time-stamping service on the loopback address (tsa_server.py), and checks:
#  - the signatures with osslsigncode: SHA-256, the product's name and web address, valid
#    against that certificate at a time when it and the service's have long expired (the time
#    stamp vouches for the signing time);
#  - that the signature taken from a signed copy and attached to the unsigned program gives
#    the signed copy byte for byte (how a rebuilt program is compared with a shipped one);
#  - that the password reached osslsigncode neither on its command line nor in its
#    environment.
#   signing_check.sh SIGN_SCRIPT FILE.exe...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sign=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Corvexa test signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
password="throwaway-$$-$RANDOM"
CORVEXA_SIGN_PASS=$password openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" \
  -out "$work/sign.p12" -passout env:CORVEXA_SIGN_PASS

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Corvexa test time stamps" \
  -addext "basicConstraints=critical,CA:false" -addext "keyUsage=critical,digitalSignature" \
  -addext "extendedKeyUsage=critical,timeStamping" -keyout "$work/tsa-key.pem" -out "$work/tsa.pem" 2>/dev/null
echo 01 >"$work/tsa-serial"
cat >"$work/tsa.cnf" <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $work/tsa-serial
signer_cert = $work/tsa.pem
signer_key = $work/tsa-key.pem
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
EOF
# The service ends when this script does (its standard input closes).
coproc TSA { python3 "$here/tsa_server.py" "$work/tsa.cnf" 2>"$work/tsa.log"; }
if ! read -r port <&"${TSA[0]}"; then
  echo "the time-stamping service did not start: $(cat "$work/tsa.log")"
  exit 1
fi

# osslsigncode as the signing script starts it, with its arguments and environment recorded.
real_osslsigncode=$(command -v osslsigncode)
mkdir "$work/bin"
cat >"$work/bin/osslsigncode" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$work/osslsigncode.args"
env >>"$work/osslsigncode.env"
exec "$real_osslsigncode" "\$@"
EOF
chmod +x "$work/bin/osslsigncode"

# Verified 30 days on, when both certificates have expired.
later=$(($(date +%s) + 30 * 86400))
status=0
for exe in "$@"; do
  copy="$work/$(basename "$(dirname "$(dirname "$exe")")")-$(basename "$exe")"
  cp "$exe" "$copy"
  if ! CORVEXA_SIGN_PFX="$work/sign.p12" CORVEXA_SIGN_PASS=$password \
       CORVEXA_SIGN_TIMESTAMP_URL="http://127.0.0.1:$port/" PATH="$work/bin:$PATH" \
       "$sign" https://corvexa.example/ "$copy" >/dev/null; then
    echo "$exe: signing failed (time-stamping service: $(tail -n 3 "$work/tsa.log"))"
    status=1
    continue
  fi
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -TSA-CAfile "$work/tsa.pem" -time "$later" -in "$copy" 2>&1 || true)
  for expected in "Signature verification: ok" "Timestamp Server Signature verification: ok" \
                  "Message digest algorithm  : SHA256" "Text description: Corvexa" \
                  "URL description: https://corvexa.example/"; do
    if ! grep -qF "$expected" <<<"$report"; then
      echo "$exe: the signature check lacks '$expected'"
      status=1
    fi
  done
  osslsigncode extract-signature -in "$copy" -out "$copy.p7" >/dev/null
  osslsigncode attach-signature -sigin "$copy.p7" -CAfile "$work/cert.pem" -TSA-CAfile "$work/tsa.pem" \
    -in "$exe" -out "$copy.attached" >/dev/null
  if ! cmp -s "$copy" "$copy.attached"; then
    echo "$exe: its signature attached to the unsigned program does not give the signed program"
    status=1
  fi
done
if grep -qF "$password" "$work/osslsigncode.args" "$work/osslsigncode.env"; then
  echo "the signing password reached osslsigncode's command line or environment"
  status=1
fi
[ "$status" -eq 0 ] && echo "signed, time-stamped and verified: $*"
exit "$status"
