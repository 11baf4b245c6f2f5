/*
 * Computes request signatures. The fields are sorted in a copy and joined into one text, which for
 * the ordinary signature is also salted and encoded; its digest is then appended to the fields in
 * the caller's order. Sorting therefore affects the digest, not the order in which fields are
 * sent.
 */
#include "api/RequestSignature.h"

#include <algorithm>
#include <cctype>

#include "foundation/Config.h"
#include "foundation/SkolvaEncrypt.h"

namespace lumesca {
namespace {

constexpr const char* kSignatureKey = "sig";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Compares two runs of digits by value without converting them, so runs of any length compare correctly.
int compareDigitRuns(std::string_view left, std::string_view right) {
    // Leading zeros are dropped: "007" becomes "7", and "000" becomes empty, equal to "0".
    const auto significant = [](std::string_view run) {
        const auto first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    const std::string_view a = significant(left);
    const std::string_view b = significant(right);
    // Without leading zeros the longer run is the larger number: "10" beats "9", though as text it
    // would come first. Runs of equal length order the same as text and as numbers.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string_view digitRunAt(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && isDigit(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

// For "page9" and "page10" the four letters match, then the runs 9 and 10 decide, giving -1. A
// zero result means equal by value, not necessarily identical text.
int compareNumerically(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const std::string_view a = digitRunAt(left, i);
            const std::string_view b = digitRunAt(right, j);
            if (const int order = compareDigitRuns(a, b); order != 0) {
                return order;
            }
            // The indices move separately because equal runs can differ in length, as "01" and "1"
            // do.
            i += a.size();
            j += b.size();
            continue;
        }
        // Where char is signed, bytes above 0x7F would otherwise sort before ASCII.
        const auto a = static_cast<unsigned char>(left[i]);
        const auto b = static_cast<unsigned char>(right[j]);
        if (a != b) {
            return a < b ? -1 : 1;
        }
        ++i;
        ++j;
    }
    // All compared parts were equal, so the name that ends first comes first: "a" before "a1".
    if (i < left.size() || j < right.size()) {
        return i < left.size() ? 1 : -1;
    }
    return 0;
}

// Fields a=1 and b=2 give "a=1b=2"; a separator would change every digest.
std::string concatenatedPairs(const ApiFields& sorted) {
    std::string text;
    for (const auto& [name, value] : sorted) {
        text += name;
        text += '=';
        text += value;
    }
    return text;
}

std::string encodedWithSalt(const ApiFields& fields, std::string_view salt) {
    std::string text = concatenatedPairs(dictionarySort(fields));
    // The salt goes in before the encoding, so it is encoded too.
    text += salt;
    // The form encoding turns a space into "+" and "%" into "%25", which is exactly "percent-encode, then
    // replace every %20 by +": no "%20" can come from anything but a space.
    return net::formEncodeComponent(text);
}

ApiFields withSignature(const ApiFields& fields, std::string signature) {
    ApiFields signedFields;
    signedFields.reserve(fields.size() + 1);
    for (const auto& field : fields) {
        // Drops every earlier "sig", so the result carries exactly one.
        if (field.first != kSignatureKey) {
            signedFields.push_back(field);
        }
    }
    signedFields.emplace_back(kSignatureKey, std::move(signature));
    return signedFields;
}

}  // namespace

bool numericOrderLess(std::string_view left, std::string_view right) {
    // Plain text order puts "a01" before "a1".
    const int order = compareNumerically(left, right);
    // Names equal by value ("a1" and "a01") still need one fixed order.
    return order != 0 ? order < 0 : left < right;
}

ApiFields dictionarySort(const ApiFields& fields) {
    ApiFields sorted = fields;
    // Repeated names compare as equal, so an unstable sort could swap their values and change the
    // digest.
    std::ranges::stable_sort(sorted, [](const auto& left, const auto& right) {
        return numericOrderLess(left.first, right.first);
    });
    return sorted;
}

std::string inputStrWithDic(const ApiFields& fields) {
    return encodedWithSalt(fields, Config::shared().cryptoKeys()->signatureSalt);
}

std::string inputStrWithAdsDic(const ApiFields& fields) {
    return encodedWithSalt(fields, Config::shared().cryptoKeys()->adsSignatureSalt);
}

ApiFields addSigdic(const ApiFields& fields) {
    return withSignature(fields, SkolvaEncrypt::Skolvamd5(inputStrWithDic(fields)));
}

ApiFields addAdsSigdic(const ApiFields& fields) {
    return withSignature(fields, SkolvaEncrypt::Skolvamd5(concatenatedPairs(dictionarySort(fields))));
}

}  // namespace lumesca
