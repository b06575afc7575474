# Run by CPack on the staged files, after its strip and before it packs
# them: what Debian's own package tools add beyond a plain install. The
# compiler's .comment section goes from the programs and their plug-ins, as
# dh_strip removes it (lintian's binary-has-unneeded-section), and the
# package's lintian overrides come in
# (they belong to the package, not to an install into a prefix).
set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${staged}/bin/*")
if(NOT programs)
  message(FATAL_ERROR "no programs staged below ${staged}")
endif()
# The programs' own plug-ins too (the desktop pointer settings' one).
file(GLOB_RECURSE plugins "${staged}/lib/*.so")
foreach(program IN LISTS programs plugins)
  execute_process(COMMAND ${CPACK_TQ_OBJCOPY} --remove-section=.comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(MAKE_DIRECTORY "${staged}/share/lintian/overrides")
file(COPY_FILE "${CPACK_TQ_SOURCE_DIR}/resources/debian/lintian-overrides"
     "${staged}/share/lintian/overrides/tq2280vx")
