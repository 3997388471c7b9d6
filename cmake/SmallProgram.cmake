# tarnivel_add_small_program(<target> [ACCOUNTS] <source.c>...)
# A program that is started many times over and does almost nothing each time (the process
# scripts 169 and 170, the copy commands' tools, and the benchmarks' empty program, their floor):
# plain C linked statically against musl where musl-gcc is installed (and TARNIVEL_USE_MUSL is
# on), so that starting it maps a few pages and runs no library start-up to speak of; otherwise
# statically against the system's C library, which works alike but costs several times as much to
# start. ACCOUNTS marks a program that looks users up in the account database (getpwuid,
# getgrouplist): musl reads /etc/passwd and /etc/group itself, but the system's C library answers
# through the NSS modules it loads at run time, which a static program cannot load safely (Debian's
# libnss_systemd crashes it), so without musl such a program is linked dynamically. Headers may be
# listed among the sources. The program's path is the target's property SMALL_PROGRAM_FILE;
# resources/CMakeLists.txt copies the bundles' ones into their Scripts folders.
option(TARNIVEL_USE_MUSL "Link the small programs statically against musl where musl-gcc is installed" ON)
if(TARNIVEL_USE_MUSL)
  find_program(MUSL_GCC musl-gcc)
endif()
if(TARNIVEL_USE_MUSL AND MUSL_GCC)
  message(STATUS "Small programs: static, with musl (${MUSL_GCC})")
else()
  message(STATUS "Small programs: static, with the system's C library (no musl); those that read "
                 "the account database (ditto) linked dynamically")
endif()

function(tarnivel_add_small_program target)
  cmake_parse_arguments(PARSE_ARGV 1 P "ACCOUNTS" "" "")
  set(sources ${P_UNPARSED_ARGUMENTS})
  list(TRANSFORM sources PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" REGEX "^[^/]")
  set(c_sources ${sources})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(TARNIVEL_USE_MUSL AND MUSL_GCC)
    set(program "${CMAKE_CURRENT_BINARY_DIR}/musl/${target}")
    add_custom_command(OUTPUT "${program}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/musl"
        COMMAND "${MUSL_GCC}" -std=c11 -O2 -Wall -Wextra -static -o "${program}" ${c_sources}
        DEPENDS ${sources}
        COMMENT "Building ${target} with musl"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${program}")
  else()
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES C_STANDARD 11)
    if(NOT P_ACCOUNTS)
      target_link_options(${target} PRIVATE -static)
      # The sanitizers' run-time libraries cannot be linked statically: built without them.
      if(TARNIVEL_SANITIZE)
        foreach(property IN ITEMS COMPILE_OPTIONS LINK_OPTIONS)
          get_target_property(options ${target} ${property})
          list(REMOVE_ITEM options ${TARNIVEL_SANITIZER_FLAGS})
          set_target_properties(${target} PROPERTIES ${property} "${options}")
        endforeach()
      endif()
    endif()
    set(program "$<TARGET_FILE:${target}>")
  endif()
  set_target_properties(${target} PROPERTIES SMALL_PROGRAM_FILE "${program}")
endfunction()
