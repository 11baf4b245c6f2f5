/*
 * A plain record of one album; even albumcount is kept as text.
 */
#pragma once

#include <string>

namespace lumesca {

struct AlbumEntity {
    std::string albumid;
    std::string albumcover;
    std::string albumcount;
    std::string albumname;
    std::string creatername;
    std::string createrid;
};

}  // namespace lumesca
