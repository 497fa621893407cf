# The browser build with emscripten: the game program alone (no tests, benchmarks or fuzzers),
# against the libraries scripts/web-deps.sh builds from Debian's sources. Those are found
# through CMAKE_FIND_ROOT_PATH (their install prefixes); the header-only libraries come from
# FORGEYARD_WEB_HEADERS, a folder holding copies of their Debian headers only.

set(FORGEYARD_TESTS OFF CACHE BOOL "Build the tests" FORCE)
set(FORGEYARD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(FORGEYARD_FUZZ OFF CACHE BOOL "Build the libFuzzer programs" FORCE)
set(FORGEYARD_RENDER ON CACHE BOOL "Build the SDL2/OpenGL window front end" FORCE)
set(FORGEYARD_WEB_HEADERS "" CACHE PATH "Folder with the header-only libraries' headers (from scripts/web-deps.sh)")
if(NOT IS_DIRECTORY "${FORGEYARD_WEB_HEADERS}/glm" OR NOT IS_DIRECTORY "${FORGEYARD_WEB_HEADERS}/spdlog")
  message(FATAL_ERROR "FORGEYARD_WEB_HEADERS must name the headers folder scripts/web-deps.sh makes")
endif()

foreach(header_library fmt::fmt spdlog::spdlog nlohmann_json::nlohmann_json glm::glm CLI11::CLI11)
  add_library(${header_library} INTERFACE IMPORTED)
  set_target_properties(${header_library} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FORGEYARD_WEB_HEADERS}")
endforeach()
set_property(TARGET fmt::fmt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

# HarfBuzz's package names Threads::Threads (emscripten's single-threaded stubs here).
find_package(Threads REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)

# The game catches exceptions (settings and save parsing): WebAssembly's own exception handling.
add_compile_options(-fwasm-exceptions -sUSE_SDL=0)
add_link_options(-fwasm-exceptions -sUSE_SDL=0)
# emscripten 3.1.6's libc++ 13 lacks some C++20 library parts the game uses (coroutine types in
# std, bit_cast, ranges::equal, floating-point to_chars/from_chars): cmake/web-compat adds them.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-compat")
# Clang takes the coroutine types from std and notes that they alias std::experimental's; and it
# reports private fields never read, which GCC, the desktop compiler, does not.
add_compile_options(-Wno-deprecated-experimental-coroutine -Wno-unused-private-field)

# The assets are packed beside the program and mounted here.
set(FORGEYARD_ASSET_DIR "/assets")

# Makes `target` the page: index.html with index.js, index.wasm and the packed assets
# index.data. The page's own shell is web/shell.html where it exists.
function(forgeyard_web_program target)
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  if(NOT EXISTS "${shell}")
    set(shell "${CMAKE_SOURCE_DIR}/cmake/WebShell.html")
  endif()
  # The page is linked again when its shell or any asset changes (the assets are packed at link).
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" LINK_DEPENDS "${shell};${asset_files}"
                                             RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,addRunDependency,removeRunDependency
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # Debian's emscripten 3.1.6 calls its HTML minifier with a malformed command line.
    -sMINIFY_HTML=0
    --preload-file "${CMAKE_SOURCE_DIR}/assets@${FORGEYARD_ASSET_DIR}"
    --shell-file "${shell}")
endfunction()
