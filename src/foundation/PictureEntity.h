/*
 * Plain record of one picture, whose two numbers start at zero.
 */
#pragma once

#include <cstdint>
#include <string>

namespace lumesca {

struct PictureEntity {
    std::int64_t piccount = 0;
    std::int64_t picid = 0;
    std::string picurl;
    std::string picdes;
};

}  // namespace lumesca
