# quorble_extension(<name> <sources...>): lib<name>.so beside the game library,
# where the platform's loader looks. It links nothing of the game (every symbol
# must resolve without it) and exports only RegisterExt.
include_guard(GLOBAL)
pkg_check_modules(SDL2_CORE REQUIRED IMPORTED_TARGET sdl2)

function(quorble_extension name)
  add_library(${name} SHARED ${ARGN})
  # Only the platform's contract header (platform/s3eEdk.h) is included from src/.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE PkgConfig::SDL2_CORE)
  # clang links its sanitizer runtimes into the executable only, so a shared
  # library of a clang sanitizer build has them undefined; the plain build checks.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (QUORBLE_FUZZ OR QUORBLE_SANITIZE)))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  add_dependencies(quorble ${name})
endfunction()
