# Every outside library is found here once and exposed as an imported target.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
# The `lumesca` executable's options.
find_package(CLI11 2 CONFIG REQUIRED)

pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(PNG REQUIRED)
# Text in rendered pictures: glyphs from FreeType, faces found by name through fontconfig.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Web pages laid out by litehtml (HTML parsed by gumbo), drawn through the platform's own canvas and fonts.
# Debian ships its CMake package: the shared library as `litehtml`, headers under <litehtml/...>.
find_package(litehtml CONFIG REQUIRED)
pkg_check_modules(SPEEX REQUIRED IMPORTED_TARGET speex)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
# Chat voice: Opus frames written into Ogg by the kit, read back through opusfile.
pkg_check_modules(OPUS REQUIRED IMPORTED_TARGET opus)
pkg_check_modules(OPUSFILE REQUIRED IMPORTED_TARGET opusfile)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
# The chat kit writes its frames in the classic MessagePack dialect through the C API.
pkg_check_modules(MSGPACK REQUIRED IMPORTED_TARGET msgpack)

# The loopback servers (the local stack, the tests and the benchmarks share them) serve HTTP through cpp-httplib.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

if(LUMESCA_BUILD_TESTS OR LUMESCA_BUILD_BENCH)
  find_package(GTest REQUIRED)
endif()

if(LUMESCA_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
