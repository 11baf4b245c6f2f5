#!/usr/bin/env bash
# Writes cipher-fixture.json: what the openssl command line makes of sample texts under the keys below,
# so the client's ciphers are checked against an independent implementation. Run from anywhere:
#   tests/data/foundation/make-cipher-fixture.sh
set -euo pipefail
cd "$(dirname "$0")"

iv=20160504
requestKey=TARNWELLTARNWELLTARNWELL
responseKey=corvathtelmoraskolvaluma
adsKey=be67f0fc0fd83d59b8c62bf7
classSpaceKey=Cl4ssSp4ceK3y016
classSpaceKeyTail=Lumesca8

hex() { printf '%s' "$1" | od -An -tx1 -v | tr -d ' \n'; }
json() { local text=${1//\\/\\\\}; printf '"%s"' "${text//\"/\\\"}"; }

tripleDes() {  # role key plain
    local encrypted
    encrypted=$(printf '%s' "$3" | openssl enc -des-ede3-cbc -K "$(hex "$2")" -iv "$(hex "$iv")" | base64 -w0)
    printf '    {"key": %s, "plain": %s, "base64": %s}' "$(json "$1")" "$(json "$3")" "$(json "$encrypted")"
}

des() {  # key plain (whole 8-byte blocks); single DES as triple-DES with the key three times
    local key8=${1:0:8} encrypted
    encrypted=$(printf '%s' "$2" | openssl enc -des-ede3 -nopad -K "$(hex "$key8$key8$key8")" | od -An -tx1 -v | tr -d ' \n')
    # Where the legacy provider is installed, plain single DES must agree.
    if legacy=$(printf '%s' "$2" | openssl enc -des-ecb -nopad -K "$(hex "$key8")" -provider legacy -provider default 2>/dev/null |
        od -An -tx1 -v | tr -d ' \n') && [[ -n $legacy && $legacy != "$encrypted" ]]; then
        echo "single DES and triple DES with a repeated key disagree for '$2'" >&2
        exit 1
    fi
    printf '    {"key": %s, "plain": %s, "hex": %s}' "$(json "$1")" "$(json "$2")" "$(json "$encrypted")"
}

md5() {
    local digest
    digest=$(printf '%s' "$1" | openssl dgst -md5 -r | cut -d' ' -f1)
    printf '    {"plain": %s, "hex": %s}' "$(json "$1")" "$(json "$digest")"
}

{
    printf '{\n  "producedBy": %s,\n' "$(json "make-cipher-fixture.sh with $(openssl version | cut -d' ' -f1-2)")"
    printf '  "keys": {"iv": "%s", "requestKey": "%s", "responseKey": "%s", "adsKey": "%s", "classSpaceKey": "%s", "classSpaceKeyTail": "%s"},\n' \
        "$iv" "$requestKey" "$responseKey" "$adsKey" "$classSpaceKey" "$classSpaceKeyTail"
    printf '  "tripleDes": [\n'
    tripleDes requestKey "$requestKey" ""; printf ',\n'
    tripleDes requestKey "$requestKey" "12345678"; printf ',\n'
    tripleDes requestKey "$requestKey" "0f3a9c,20160504210709,42"; printf ',\n'
    tripleDes requestKey "$requestKey" "家校通 Lumesca ✓"; printf ',\n'
    tripleDes responseKey "$responseKey" '{"result":"1","msg":"成功","data":{"token":"abc"}}'; printf ',\n'
    tripleDes adsKey "$adsKey" "1001,1,20160504210709,7"; printf ',\n'
    tripleDes classSpaceKey "$classSpaceKey$classSpaceKeyTail" "class space"; printf '\n'
    printf '  ],\n  "des": [\n'
    des "$classSpaceKey" "abc,20160504210709,42   "; printf ',\n'
    des "$classSpaceKey" "12345678"; printf ',\n'
    des "Othe8KeyAndMore" "家校通,20160504210709,999998 "; printf '\n'
    printf '  ],\n  "md5": [\n'
    md5 ""; printf ',\n'
    md5 "abc"; printf ',\n'
    md5 "家校通"; printf '\n'
    printf '  ]\n}\n'
} > cipher-fixture.json
