# tq_warnings: the warning set every target of ours uses.
add_library(tq_warnings INTERFACE)
target_compile_options(tq_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(TQ_WERROR)
  target_compile_options(tq_warnings INTERFACE -Werror)
endif()

# Declares a library of ours: tq_library(name SOURCES ... LINKS ...).
function(tq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE tq_warnings ${ARG_PRIVATE_LINKS})
endfunction()
