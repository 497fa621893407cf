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

# The first download is the program and its assets: the game's own code is built for size, and
# the link runs the toolchain's wasm optimiser (binaryen's wasm-opt) at its smallest level
# (-Oz: about 3 KB less with brotli than -Os).
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "" FORCE)

# The assets are packed beside the program and mounted here.
set(FORGEYARD_ASSET_DIR "/assets")

# Makes `target` the page: index.html with index.js, index.wasm and the packed assets
# index.data, made small by scripts/pack_web_assets.py, which also writes the sounds into
# sounds.data. The page's own shell is web/shell.html where it exists; web/save.js, the
# save's lasting copy, is part of index.js.
function(forgeyard_web_program target)
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  if(NOT EXISTS "${shell}")
    set(shell "${CMAKE_SOURCE_DIR}/cmake/WebShell.html")
  endif()
  set(save_script "${CMAKE_SOURCE_DIR}/web/save.js")
  set(packer "${CMAKE_SOURCE_DIR}/scripts/pack_web_assets.py")
  set(packed "${CMAKE_BINARY_DIR}/packed-assets")
  set(packed_stamp "${CMAKE_BINARY_DIR}/packed-assets.stamp")
  # The fonts are cut to the characters of the assets and sources: both are the packer's input.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB_RECURSE source_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  # The sounds go beside the page, fetched after the first frame.
  set(sounds "${CMAKE_BINARY_DIR}/sounds.data")
  add_custom_command(OUTPUT "${packed_stamp}" BYPRODUCTS "${sounds}"
    COMMAND /usr/bin/python3 "${packer}" "${CMAKE_SOURCE_DIR}/assets" "${CMAKE_SOURCE_DIR}/src" "${packed}" "${sounds}"
    COMMAND ${CMAKE_COMMAND} -E touch "${packed_stamp}"
    DEPENDS "${packer}" ${asset_files} ${source_files}
    COMMENT "Packing the assets for the browser"
    VERBATIM)
  add_custom_target(${target}_packed_assets DEPENDS "${packed_stamp}")
  add_dependencies(${target} ${target}_packed_assets)
  # The page is linked again when its shell, its save script or the packed assets change (they
  # are packed at link).
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                                             LINK_DEPENDS "${shell};${save_script};${packed_stamp}"
                                             RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,addRunDependency,removeRunDependency
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    # The game draws with WebGL 2's core alone: enabling every extension the browser offers
    # when the context is made only lengthens the start-up.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # The small allocator: the game allocates little once it runs, and the first download
    # counts every kilobyte.
    -sMALLOC=emmalloc
    # Debian's emscripten 3.1.6 calls its HTML minifier with a malformed command line.
    -sMINIFY_HTML=0
    --preload-file "${packed}@${FORGEYARD_ASSET_DIR}"
    --pre-js "${save_script}"
    --shell-file "${shell}")
endfunction()
