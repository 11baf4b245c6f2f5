#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumesca::app {

// What the headless phone's photo album and microphone hold for a run (--album, --microphone), so a script
// can pick a photo and record a voice note as a person would with the real ones.

// Decodes each picture (JPEG or PNG) into the album, in order. False, with `error` naming the file and
// why, when one cannot be read or decoded (a picture larger than a bitmap may be with its size); the album
// is then left empty.
bool fillAlbum(const std::vector<std::filesystem::path>& pictures, std::string& error);

// "speech": a generated voice; anything else is a 16-bit PCM WAV file, which must exist. False, with
// `error` set, when the file is not there.
bool chooseMicrophone(const std::string& heard, std::string& error);

}  // namespace lumesca::app
