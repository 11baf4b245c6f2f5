#include "foundation/PinyinUtil.h"

#include <memory>

#include <unicode/translit.h>

#include "foundation/IcuString.h"
#include "foundation/PinyinTransform.h"
#include "foundation/TextLog.h"

namespace lumesca::PinyinUtil {
namespace {

// Building the transliterator loads and compiles rules (milliseconds); using it is cheap. It is not safe
// to share between threads, so each thread builds its own once.
icu::Transliterator* threadPinyinTransliterator() {
    thread_local const std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            icu::UnicodeString(kPinyinTransformId, -1, US_INV), UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            LUMESCA_TEXT_LOG_DEBUG("pinyin transliterator unavailable: {}", u_errorName(status));
            created.reset();
        }
        return created;
    }();
    return transliterator.get();
}

}  // namespace

std::string transChineseStringToPingyin(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    icu::Transliterator* transliterator = threadPinyinTransliterator();
    if (!transliterator) {
        return std::string(text);
    }
    icu::UnicodeString units = IcuString::fromUtf8(text);
    transliterator->transliterate(units);
    return IcuString::toUtf8(units);
}

}  // namespace lumesca::PinyinUtil
