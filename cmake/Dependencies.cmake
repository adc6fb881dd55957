# SDL2, SDL2_ttf, SDL2_image (and fontconfig and libspeechd on the Linux desktop) behind one
# interface target.
add_library(ramondi_sdl INTERFACE)
if(EMSCRIPTEN)
  set(RAMONDI_WASM_PREFIX "$ENV{RAMONDI_WASM_PREFIX}" CACHE PATH "Prefix of the wasm SDL libraries")
  target_include_directories(ramondi_sdl SYSTEM INTERFACE
    ${RAMONDI_WASM_PREFIX}/include ${RAMONDI_WASM_PREFIX}/include/SDL2)
  target_link_directories(ramondi_sdl INTERFACE ${RAMONDI_WASM_PREFIX}/lib)
  target_link_libraries(ramondi_sdl INTERFACE SDL2_image SDL2_ttf freetype SDL2)
elseif(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Windows.cmake)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(RAMONDI_DEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image fontconfig)
  target_link_libraries(ramondi_sdl INTERFACE PkgConfig::RAMONDI_DEPS)
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Read-aloud through speech-dispatcher (libspeechd); the library is linked, the service is
    # only reached once the player turns read-aloud on.
    pkg_check_modules(RAMONDI_SPEECH REQUIRED IMPORTED_TARGET speech-dispatcher)
    target_link_libraries(ramondi_sdl INTERFACE PkgConfig::RAMONDI_SPEECH)
  endif()
endif()
