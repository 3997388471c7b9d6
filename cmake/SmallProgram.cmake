# tarnivel_add_small_program(<target> <source.c>...)
# A program that is started many times over and does almost nothing each time (the process
# scripts 169 and 170, the copy commands' tools, and the benchmarks' empty program, their floor):
# plain C linked statically against musl where musl-gcc is installed, so that starting it maps a
# few pages and runs no library start-up to speak of; otherwise statically against the system's
# C library, which works alike but costs several times as much to start. Headers may be listed
# among the sources. The program's path is the target's property SMALL_PROGRAM_FILE;
# resources/CMakeLists.txt copies the bundles' ones into their Scripts folders.
find_program(MUSL_GCC musl-gcc)

function(tarnivel_add_small_program target)
  list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
  set(c_sources ${ARGN})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(MUSL_GCC)
    set(program "${CMAKE_CURRENT_BINARY_DIR}/musl/${target}")
    add_custom_command(OUTPUT "${program}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/musl"
        COMMAND "${MUSL_GCC}" -std=c11 -O2 -Wall -Wextra -static -o "${program}" ${c_sources}
        DEPENDS ${ARGN}
        COMMENT "Building ${target} with musl"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${program}")
  else()
    add_executable(${target} ${ARGN})
    set_target_properties(${target} PROPERTIES C_STANDARD 11)
    target_link_options(${target} PRIVATE -static)
    # The sanitizers' run-time libraries cannot be linked statically: built without them.
    if(TARNIVEL_SANITIZE)
      foreach(property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
        get_target_property(options ${target} ${property})
        list(REMOVE_ITEM options ${TARNIVEL_SANITIZER_FLAGS})
        set_target_properties(${target} PROPERTIES ${property} "${options}")
      endforeach()
    endif()
    set(program "$<TARGET_FILE:${target}>")
  endif()
  set_target_properties(${target} PROPERTIES SMALL_PROGRAM_FILE "${program}")
endfunction()
