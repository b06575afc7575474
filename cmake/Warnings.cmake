# tq_warnings: the warning set every target of ours uses.
add_library(tq_warnings INTERFACE)
target_compile_options(tq_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(TQ_WERROR)
  target_compile_options(tq_warnings INTERFACE -Werror)
endif()
# GCC 12 at -O3 warns of overlapping copies inside libstdc++'s own string
# concatenation once it is inlined (GCC bug 105329, fixed in GCC 13): the
# Release build would print them for code that copies nothing by hand.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tq_warnings INTERFACE $<$<CONFIG:Release>:-Wno-restrict>)
endif()

# Declares a library of ours: tq_library(name SOURCES ... LINKS ...).
function(tq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE tq_warnings ${ARG_PRIVATE_LINKS})
endfunction()
