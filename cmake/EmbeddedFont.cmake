# The default UI font, compiled into the program: NanumGothic cut down to the characters the
# game can show (printable ASCII and every character of the sources, which font_characters.py
# collects, and on the desktop every Hangul syllable, for the players' names typed there),
# renamed Ramondi Gothic (cmake/rename_font.py), embedded as a byte array. The browser's page
# draws the names itself, so its download stays small.
#
# Included from the project, it sets RAMONDI_EMBEDDED_FONT_SOURCE, the generated .cpp that
# defines ramondi::default_font_data().
# Run with -P and MODE=embed, it performs the last build step: it writes the .cpp.

if(CMAKE_SCRIPT_MODE_FILE)
  if(MODE STREQUAL "embed")
    file(READ "${INPUT}" hex HEX)
    file(SIZE "${INPUT}" size)
    string(REGEX REPLACE "([0-9a-f]{32})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    file(WRITE "${OUTPUT}.tmp"
      "// Generated from ${INPUT_NAME} at build time; do not edit.\n"
      "#include \"platform/default_font.h\"\n\n"
      "namespace ramondi {\n\n"
      "namespace {\n"
      "constexpr unsigned char DEFAULT_FONT_BYTES[${size}] = {\n${bytes}\n};\n"
      "}  // namespace\n\n"
      "std::span<const unsigned char> default_font_data() { return DEFAULT_FONT_BYTES; }\n\n"
      "}  // namespace ramondi\n")
    file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
  else()
    message(FATAL_ERROR "EmbeddedFont.cmake: unknown MODE '${MODE}'")
  endif()
  return()
endif()

set(RAMONDI_DEFAULT_FONT_ORIGIN "" CACHE FILEPATH
    "TrueType file cut down into the default font (default: Debian's NanumGothic)")
if(NOT RAMONDI_DEFAULT_FONT_ORIGIN)
  foreach(candidate
      /usr/share/fonts/truetype/nanum/NanumGothicBold.ttf
      /usr/share/fonts/truetype/nanum/NanumGothic.ttf)
    if(EXISTS "${candidate}")
      set(RAMONDI_DEFAULT_FONT_ORIGIN "${candidate}" CACHE FILEPATH
          "TrueType file cut down into the default font" FORCE)
      break()
    endif()
  endforeach()
endif()
if(NOT EXISTS "${RAMONDI_DEFAULT_FONT_ORIGIN}")
  message(FATAL_ERROR
    "The default font needs NanumGothic: install the Debian package fonts-nanum "
    "(/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf), "
    "or set RAMONDI_DEFAULT_FONT_ORIGIN to a Korean TrueType file.")
endif()

# The module rather than the pyftsubset command: Debian ships the command in another package
# (fonttools) than the module (python3-fonttools). Debian's module belongs to Debian's python, which
# a python3 earlier on PATH (pyenv, a virtual environment) may hide, so each candidate is tried.
if(NOT RAMONDI_PYTHON3)
  find_program(_ramondi_python_on_path python3)
  foreach(candidate /usr/bin/python3 ${_ramondi_python_on_path})
    if(EXISTS "${candidate}")
      execute_process(COMMAND "${candidate}" -c "import fontTools.subset"
                      RESULT_VARIABLE _ramondi_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
      if(_ramondi_fonttools_missing EQUAL 0)
        set(RAMONDI_PYTHON3 "${candidate}" CACHE FILEPATH "python3 that has fontTools" FORCE)
        break()
      endif()
    endif()
  endforeach()
endif()
if(NOT RAMONDI_PYTHON3)
  message(FATAL_ERROR
    "The default font is cut down with fontTools: install the Debian package python3-fonttools.")
endif()

get_filename_component(_ramondi_font_root "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
set(_ramondi_font_dir "${CMAKE_BINARY_DIR}/default_font")
set(_ramondi_font_text "${_ramondi_font_dir}/characters.txt")
set(RAMONDI_SUBSET_FONT_FILE "${_ramondi_font_dir}/ramondi_default_font.ttf")
set(RAMONDI_EMBEDDED_FONT_SOURCE "${_ramondi_font_dir}/default_font_data.cpp")
file(MAKE_DIRECTORY "${_ramondi_font_dir}")

file(GLOB_RECURSE _ramondi_font_sources CONFIGURE_DEPENDS
  "${_ramondi_font_root}/src/*.h" "${_ramondi_font_root}/src/*.cpp")
file(GLOB _ramondi_font_web_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
  "${_ramondi_font_root}/web/*")

# The list is rewritten only when a new character comes, so the subset below reruns only when
# the font, the list or its scripts change, never on an edit of a source alone.
set(_ramondi_font_collector "${CMAKE_CURRENT_LIST_DIR}/font_characters.py")
set(_ramondi_font_hangul all-hangul)
if(EMSCRIPTEN)
  set(_ramondi_font_hangul "")
endif()
add_custom_command(
  OUTPUT "${_ramondi_font_text}"
  COMMAND "${RAMONDI_PYTHON3}" "${_ramondi_font_collector}" "${_ramondi_font_root}"
          "${_ramondi_font_text}" ${_ramondi_font_hangul}
  DEPENDS ${_ramondi_font_sources} ${_ramondi_font_web_files} "${_ramondi_font_collector}"
  COMMENT "Collecting the characters of the game's texts"
  VERBATIM)

add_custom_command(
  OUTPUT "${RAMONDI_SUBSET_FONT_FILE}"
  COMMAND "${RAMONDI_PYTHON3}" -m fontTools.subset "${RAMONDI_DEFAULT_FONT_ORIGIN}"
          "--text-file=${_ramondi_font_text}" "--output-file=${RAMONDI_SUBSET_FONT_FILE}"
          --no-hinting --desubroutinize --notdef-outline
          # Hinting sources that --no-hinting would drop anyway, named to keep the build quiet.
          "--drop-tables+=TSI0,TSI1,TSI2,TSI3,TSI5"
  # A modified copy may not carry the Reserved Font Name of the OFL: the family gets our own.
  COMMAND "${RAMONDI_PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/rename_font.py"
          "${RAMONDI_SUBSET_FONT_FILE}"
  DEPENDS "${_ramondi_font_text}" "${RAMONDI_DEFAULT_FONT_ORIGIN}"
          "${CMAKE_CURRENT_LIST_DIR}/rename_font.py"
  COMMENT "Cutting the default font down to the game's characters"
  VERBATIM)

get_filename_component(_ramondi_font_origin_name "${RAMONDI_DEFAULT_FONT_ORIGIN}" NAME)
add_custom_command(
  OUTPUT "${RAMONDI_EMBEDDED_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DMODE=embed "-DINPUT=${RAMONDI_SUBSET_FONT_FILE}"
          "-DINPUT_NAME=${_ramondi_font_origin_name}"
          "-DOUTPUT=${RAMONDI_EMBEDDED_FONT_SOURCE}" -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS "${RAMONDI_SUBSET_FONT_FILE}" "${CMAKE_CURRENT_LIST_FILE}"
  COMMENT "Embedding the default font"
  VERBATIM)

# Each base library compiles the generated source and depends on this target, so that parallel
# builds never run the steps twice at once.
add_custom_target(ramondi_default_font DEPENDS "${RAMONDI_EMBEDDED_FONT_SOURCE}")
