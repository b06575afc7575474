# The distribution's hardening flags, as Debian builds its own packages:
# dpkg-buildflags with hardening=+all gives the checked C library calls
# (_FORTIFY_SOURCE), the stack protector, the format checks and a relocation
# table made read-only and bound at start (relro, now). The build type keeps
# choosing optimisation and debug information, so those flags are left out.
# Fortification needs an optimised build; the sanitizer and fuzz builds get
# none of this, as their runtimes replace the calls it checks.
option(TQ_HARDENING "Compile with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(TQ_DPKG_BUILDFLAGS dpkg-buildflags)
if(TQ_HARDENING AND TQ_DPKG_BUILDFLAGS AND NOT (TQ_SANITIZE_ADDRESS OR TQ_SANITIZE_THREAD OR TQ_FUZZ))
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${TQ_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag IN LISTS flags)
      if(flag MATCHES "^-(O|g|ffile-prefix-map)")
        continue()
      elseif(kind STREQUAL "LDFLAGS")
        add_link_options(${flag})
      elseif(flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
      else()
        add_compile_options(${flag})
      endif()
    endforeach()
  endforeach()
endif()
