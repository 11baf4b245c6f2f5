#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

// One photo of a class or personal album, as the photo browser's album mode acts on it.
struct ADTAlbumItemInfo {
    std::string m_strClassId;  // the class of a class album
    std::int32_t m_row = 0;
    bool m_isFitst = false;     // the first item
    bool m_isPersonal = false;  // a personal album; else a class album
    std::string m_strResult;
    std::string m_strAlbumId;
    std::string m_strAlbumCreateId;  // the album creator's user id, compared as a number
    std::string m_strPhotoId;
    std::string m_strUserId;  // the uploader
    std::string m_strUserName;
    std::string m_strTinyUrl;
    std::string m_strNorUrl;
    std::string m_strLargeUrl;
    std::string m_strDesc;
    std::string m_strTime;
    std::string m_strCommentCount;
    std::string m_strViewCount;
    bool isSelected = false;
};

}  // namespace lumesca
