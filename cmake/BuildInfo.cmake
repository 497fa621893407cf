# Writes OUTPUT, the source of BuildInfo: the project version and the commit the sources
# are at ("-modified" when tracked files differ from it; "unknown" outside a git checkout).
# Run at every build; the file is rewritten only when its text changes, so an unchanged
# commit rebuilds nothing.
# Usage: cmake -DSOURCE_DIR=DIR -DVERSION=X.Y.Z -DOUTPUT=FILE -P BuildInfo.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit RESULT_VARIABLE failed OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-modified")
  endif()
endif()
set(text "#include \"app/BuildInfo.h\"\n\nconst char* BuildInfo::Version() { return \"${VERSION}\"; }\n"
         "const char* BuildInfo::Commit() { return \"${commit}\"; }\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
