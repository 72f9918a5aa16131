# Writes OUT, a source file defining eng::buildId(): the commit the game is built from, a hash
# of the changes on top of it, and the compiler and processor (COMPILER). A replay names the
# build that made it, since another build may play the same input differently. The file is
# rewritten only when the id changes, so an unchanged tree rebuilds nothing.
execute_process(COMMAND git -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(commit STREQUAL "")
  set(commit "unknown")
endif()
execute_process(COMMAND git -C ${SOURCE_DIR} diff HEAD -- src data
                OUTPUT_VARIABLE changes ERROR_QUIET)
if(NOT changes STREQUAL "")
  string(SHA1 changed "${changes}")
  string(SUBSTRING ${changed} 0 12 changed)
  set(commit "${commit}+${changed}")
endif()
set(text "// Written by scripts/build_id.cmake.\nnamespace eng {\nconst char* buildId() { return \"${commit} ${COMPILER}\"; }\n} // namespace eng\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
