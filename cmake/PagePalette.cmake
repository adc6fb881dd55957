# Writes the browser page's palette.css from the palettes in src/content/constants.h, so that the
# page's colours have one home with the canvas's. Run as a script:
#
#   cmake -DCONSTANTS=<constants.h> -DOUTPUT=<palette.css> -DPAGE_HIGH_CONTRAST_ROLES=A,B,...
#         -P PagePalette.cmake
#
# Each role of COLORS and PAGE_COLORS becomes a custom property of :root, named after it
# (PANEL_BORDER: --panel-border); the high-contrast palettes set them again under
# :root.high-contrast, the canvas's for the roles PAGE_HIGH_CONTRAST_ROLES names (the page's pale
# fills keep their plain colours) and every role of HIGH_CONTRAST_PAGE_COLORS. A palette that is
# not found, or a role without its colour, fails the build.

cmake_minimum_required(VERSION 3.20)

file(READ "${CONSTANTS}" _text)

# The roles and colours of the palette `name` as "role=r, g, b" entries, in their order.
function(read_palette name out)
  string(FIND "${_text}" " ${name}{" start)
  if(start LESS 0)
    message(FATAL_ERROR "${CONSTANTS}: no palette ${name}")
  endif()
  string(SUBSTRING "${_text}" ${start} -1 rest)
  string(FIND "${rest}" "};" end)
  string(SUBSTRING "${rest}" 0 ${end} body)
  string(REGEX MATCHALL "\\.[A-Z_]+ = {[0-9]+, [0-9]+, [0-9]+}" entries "${body}")
  if(NOT entries)
    message(FATAL_ERROR "${CONSTANTS}: palette ${name} has no colours")
  endif()
  set(found "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^\\.([A-Z_]+) = {([0-9]+), ([0-9]+), ([0-9]+)}$" "\\1=\\2, \\3, \\4"
      entry "${entry}")
    list(APPEND found "${entry}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The CSS declarations of `entries`, those of the roles in `only` when it is given.
function(declarations entries only out)
  set(css "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "=.*" "" role "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" rgb "${entry}")
    if(only AND NOT role IN_LIST only)
      continue()
    endif()
    string(TOLOWER "${role}" property)
    string(REPLACE "_" "-" property "${property}")
    string(APPEND css "  --${property}: rgb(${rgb});\n")
  endforeach()
  set(${out} "${css}" PARENT_SCOPE)
endfunction()

read_palette(COLORS plain)
read_palette(PAGE_COLORS page)
read_palette(HIGH_CONTRAST_COLORS contrast)
read_palette(HIGH_CONTRAST_PAGE_COLORS contrast_page)
string(REPLACE "," ";" contrast_roles "${PAGE_HIGH_CONTRAST_ROLES}")
foreach(role IN LISTS contrast_roles)
  if(NOT "${contrast}" MATCHES "(^|;)${role}=")
    message(FATAL_ERROR "${CONSTANTS}: HIGH_CONTRAST_COLORS has no ${role}")
  endif()
endforeach()

declarations("${plain}" "" plain_css)
declarations("${page}" "" page_css)
declarations("${contrast}" "${contrast_roles}" contrast_css)
declarations("${contrast_page}" "" contrast_page_css)
file(WRITE "${OUTPUT}"
  "/* The page's colours, written at build time from src/content/constants.h. */\n\n"
  ":root {\n${plain_css}${page_css}}\n\n"
  ":root.high-contrast {\n${contrast_css}${contrast_page_css}}\n")
