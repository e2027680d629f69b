# The engine's platform libraries are private to it, and not only by link: their headers are
# on the compiler's default search path (/usr/include), so game code could include them
# without linking anything. Game sources therefore see a folder of stand-in headers, one for
# every header those libraries install here, each stopping the build with the reason. The
# stand-ins are made from the installed headers at configure time, so a header a library adds
# later is covered without editing this file.
#
# ostra_game_rules: what game sources (and game tests) link PRIVATE to get the stand-ins.

set(OSTRA_FORBIDDEN_DIR "${CMAKE_BINARY_DIR}/forbidden-headers")
set(_why "is private to the engine: game code reaches it through an engine service (design.md, 1)")

# Writes a stand-in at <OSTRA_FORBIDDEN_DIR>/<as> for the header the game would write as <as>.
function(_ostra_forbid as)
  file(CONFIGURE OUTPUT "${OSTRA_FORBIDDEN_DIR}/${as}"
       CONTENT "#error \"<${as}> ${_why}\"\n" @ONLY)
endfunction()

# Every header below <root>/<folder>, reached as <folder>/...
function(_ostra_forbid_folder root folder)
  if(NOT root OR NOT IS_DIRECTORY "${root}/${folder}")
    return()
  endif()
  file(GLOB_RECURSE _headers RELATIVE "${root}" "${root}/${folder}/*")
  foreach(_h IN LISTS _headers)
    _ostra_forbid("${_h}")
  endforeach()
endfunction()

# SDL and its companions live in one folder and are included both as <SDL.h> and <SDL2/SDL.h>.
find_path(OSTRA_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2 REQUIRED)
file(GLOB _sdl RELATIVE "${OSTRA_SDL_HEADERS}" "${OSTRA_SDL_HEADERS}/*.h")
foreach(_h IN LISTS _sdl)
  _ostra_forbid("${_h}")
  _ostra_forbid("SDL2/${_h}")
endforeach()
find_path(OSTRA_BOX2D_HEADERS box2d/box2d.h REQUIRED)
_ostra_forbid_folder("${OSTRA_BOX2D_HEADERS}" box2d)
find_path(OSTRA_CURL_HEADERS curl/curl.h REQUIRED)
_ostra_forbid_folder("${OSTRA_CURL_HEADERS}" curl)
find_path(OSTRA_SPDLOG_HEADERS spdlog/spdlog.h REQUIRED)
_ostra_forbid_folder("${OSTRA_SPDLOG_HEADERS}" spdlog)
# OpenSSL splits its headers between a common and an architecture folder.
find_path(OSTRA_OPENSSL_HEADERS openssl/evp.h HINTS ${OPENSSL_INCLUDE_DIR} REQUIRED)
find_path(OSTRA_OPENSSL_ARCH_HEADERS openssl/opensslconf.h HINTS ${OPENSSL_INCLUDE_DIR})
_ostra_forbid_folder("${OSTRA_OPENSSL_HEADERS}" openssl)
_ostra_forbid_folder("${OSTRA_OPENSSL_ARCH_HEADERS}" openssl)

add_library(ostra_game_rules INTERFACE)
target_include_directories(ostra_game_rules BEFORE INTERFACE "${OSTRA_FORBIDDEN_DIR}")
