# The program's icon, drawn once in art/icon.svg and turned into pictures at build time with
# rsvg-convert (Debian's librsvg2-bin) and, for Windows, icotool (icoutils).
#
# Included from the project, it sets RAMONDI_ICON_SVG, RAMONDI_WINDOW_ICON_SOURCE (the generated
# .cpp that defines ramondi::window_icon_png()) and the function ramondi_icon_png.
# Run with -P and MODE=embed, it writes that .cpp from the PNG INPUT.

if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT MODE STREQUAL "embed")
    message(FATAL_ERROR "Icon.cmake: unknown MODE '${MODE}'")
  endif()
  file(READ "${INPUT}" hex HEX)
  file(SIZE "${INPUT}" size)
  string(REGEX REPLACE "([0-9a-f]{32})" "\\1\n" hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(WRITE "${OUTPUT}.tmp"
    "// Generated from art/icon.svg at build time; do not edit.\n"
    "#include \"platform/window_icon.h\"\n\n"
    "namespace ramondi {\n\n"
    "namespace {\n"
    "constexpr unsigned char WINDOW_ICON_BYTES[${size}] = {\n${bytes}\n};\n"
    "}  // namespace\n\n"
    "std::span<const unsigned char> window_icon_png() { return WINDOW_ICON_BYTES; }\n\n"
    "}  // namespace ramondi\n")
  file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  return()
endif()

find_program(RAMONDI_RSVG_CONVERT rsvg-convert)
if(NOT RAMONDI_RSVG_CONVERT)
  message(FATAL_ERROR
    "The icon is drawn with rsvg-convert: install the Debian package librsvg2-bin.")
endif()
get_filename_component(_ramondi_icon_root "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
set(RAMONDI_ICON_SVG "${_ramondi_icon_root}/art/icon.svg")
set(RAMONDI_ICON_DIR "${CMAKE_BINARY_DIR}/icon")
file(MAKE_DIRECTORY "${RAMONDI_ICON_DIR}")

# Adds the rule for the icon as a square PNG of SIZE pixels at OUTPUT; with BACKGROUND the
# transparent corners take that colour (a maskable icon fills its square).
function(ramondi_icon_png size output)
  cmake_parse_arguments(arg "" "BACKGROUND" "" ${ARGN})
  set(background "")
  if(arg_BACKGROUND)
    set(background --background-color=${arg_BACKGROUND})
  endif()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${RAMONDI_RSVG_CONVERT}" -w ${size} -h ${size} ${background}
            -o "${output}" "${RAMONDI_ICON_SVG}"
    DEPENDS "${RAMONDI_ICON_SVG}"
    VERBATIM)
endfunction()

# The window's own icon: one size, which the window manager scales for its title bar and task
# switcher.
set(_ramondi_window_icon "${RAMONDI_ICON_DIR}/window-64.png")
set(RAMONDI_WINDOW_ICON_SOURCE "${RAMONDI_ICON_DIR}/window_icon_data.cpp")
ramondi_icon_png(64 "${_ramondi_window_icon}")
add_custom_command(
  OUTPUT "${RAMONDI_WINDOW_ICON_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DMODE=embed "-DINPUT=${_ramondi_window_icon}"
          "-DOUTPUT=${RAMONDI_WINDOW_ICON_SOURCE}" -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS "${_ramondi_window_icon}" "${CMAKE_CURRENT_LIST_FILE}"
  VERBATIM)
add_custom_target(ramondi_window_icon DEPENDS "${RAMONDI_WINDOW_ICON_SOURCE}")
