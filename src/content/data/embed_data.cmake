# cmake -DDATA_DIR=... -DOUTPUT=... -P embed_data.cmake
# Writes a C++ source holding the bytes of every file under DATA_DIR, keyed by its path
# relative to DATA_DIR. Bytes, not string literals: no length limits, no escaping.
file(GLOB_RECURSE files RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(SORT files)
set(arrays "")
set(table "")
set(count 0)
foreach(f IN LISTS files)
  file(READ ${DATA_DIR}/${f} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  # 16 bytes a line (CMake's regular expressions have no counted repeats).
  string(REPEAT "0x..," 16 line)
  string(REGEX REPLACE "(${line})" "\\1\n    " hex "${hex}")
  # A closing 0 keeps empty files legal and makes every text end in a NUL.
  string(APPEND arrays "const unsigned char file${count}[] = {\n    ${hex}0x00};\n")
  string(APPEND table "    {\"${f}\", file${count}, ${size}},\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  set(table "    {\"\", nullptr, 0},\n")
endif()

set(text "// Generated from data/ at build time by embed_data.cmake.\n")
string(APPEND text "#include \"content/data/data_files.hpp\"\n\n")
string(APPEND text "namespace content::detail {\nnamespace {\n${arrays}} // namespace\n\n")
string(APPEND text "const EmbeddedFile embeddedFiles[] = {\n${table}};\n")
string(APPEND text "const std::size_t embeddedFileCount = ${count};\n\n")
string(APPEND text "} // namespace content::detail\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
