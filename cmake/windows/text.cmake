# Copies the text file INPUT to OUTPUT as Windows' Notepad reads it: Notepad reads UTF-8 without
# a mark only since 2019, so every text file gets one, and CR LF line ends.
#   cmake -DINPUT=<file> -DOUTPUT=<file> -P text.cmake
string(ASCII 239 187 191 mark)
file(READ "${INPUT}" text)
string(FIND "${text}" "${mark}" at)
if(at EQUAL 0)
  string(SUBSTRING "${text}" 3 -1 text)
endif()
string(REGEX REPLACE "\r*\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${mark}${text}")
