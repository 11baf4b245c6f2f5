#pragma once

#include <string>

#include "api/ApiTypes.h"

// The request signature `sig` that every signed request carries, and its variant for the ad and
// application web pages. The server recomputes it from the fields it receives, so every step, its order
// included, is part of the wire format.
namespace lumesca {

// A copy of the fields with "sig" set to the digest of inputStrWithDic: an earlier "sig" is signed along
// and then replaced. The copy keeps the given order, "sig" last.
ApiFields addSigdic(const ApiFields& fields);
// The pairs in signing order, "name=value" each, with nothing between them, then the signature salt, all
// percent-encoded (letters, digits and "-_.*" kept, a space as "+", every other byte as "%XX").
std::string inputStrWithDic(const ApiFields& fields);
// The same entries in signing order: names compare with runs of digits taken by their numeric value and
// every other character by its code, case-sensitively (page9 before page10, Zone before area). Repeated
// names keep their relative order.
ApiFields dictionarySort(const ApiFields& fields);

// The ad pages' "sig": the digest of the sorted pairs alone, without salt or encoding.
ApiFields addAdsSigdic(const ApiFields& fields);
// inputStrWithDic with the ad-page salt in place of the signature salt.
std::string inputStrWithAdsDic(const ApiFields& fields);

// Whether `left` comes before `right` in signing order.
bool numericOrderLess(std::string_view left, std::string_view right);

}  // namespace lumesca
