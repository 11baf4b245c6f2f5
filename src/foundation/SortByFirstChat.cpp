#include "foundation/SortByFirstChat.h"

#include "foundation/PinyinFirstLetterTable.h"

namespace lumesca::SortByFirstChat {

char pinyinFirstLetter(char16_t unit) {
    if (unit >= kPinyinTableFirstCharacter && unit <= kPinyinTableLastCharacter) {
        return pinyinFirstLetterTable()[unit - kPinyinTableFirstCharacter];
    }
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) {
        return static_cast<char>(unit);
    }
    return '#';
}

}  // namespace lumesca::SortByFirstChat
