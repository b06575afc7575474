if(TQ_SANITIZE_ADDRESS AND TQ_SANITIZE_THREAD)
  message(FATAL_ERROR "address and thread sanitizers cannot be combined")
endif()
# Sanitizer builds are for their reports, which need file and line, not
# variables: line tables only (-g1) and light optimization (-Og) build in
# less than half the time of -O2 -g, with every check still in place.
if(TQ_SANITIZE_ADDRESS OR TQ_SANITIZE_THREAD)
  add_compile_options(-Og -g1)
endif()
if(TQ_SANITIZE_ADDRESS)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TQ_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
