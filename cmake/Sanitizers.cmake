# Sanitizer and fuzzing builds (clang). Included by the root CMakeLists before any target is made,
# so every library, tool and test of the tree is instrumented alike.
#
#   SOLITAIRE_SANITIZE=address,undefined   AddressSanitizer (with the leak checker) and UBSan
#   SOLITAIRE_SANITIZE=thread              ThreadSanitizer
#   SOLITAIRE_FUZZ=ON                      libFuzzer harnesses of tests/fuzz (needs address,undefined)
#
# A finding stops the program: every check is built without recovery.

set(SOLITAIRE_SANITIZE "" CACHE STRING "Sanitizers to build with (address,undefined or thread); empty for none")
option(SOLITAIRE_FUZZ "Build the libFuzzer harnesses (clang, with SOLITAIRE_SANITIZE=address,undefined)" OFF)

if(SOLITAIRE_SANITIZE OR SOLITAIRE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SOLITAIRE_SANITIZE and SOLITAIRE_FUZZ need clang (CXX=clang++)")
  endif()
endif()

if(SOLITAIRE_SANITIZE)
  set(SOLITAIRE_SANITIZE_FLAGS -fsanitize=${SOLITAIRE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${SOLITAIRE_SANITIZE_FLAGS})
  add_link_options(-fsanitize=${SOLITAIRE_SANITIZE})
endif()

if(SOLITAIRE_FUZZ AND NOT SOLITAIRE_SANITIZE MATCHES "address")
  message(FATAL_ERROR "SOLITAIRE_FUZZ needs SOLITAIRE_SANITIZE=address,undefined")
endif()

# solitaire_fuzz_coverage(<target>): coverage for the fuzzer's guidance in <target> and in every
# library of the tree it links, transitively. The deal tool's solvers and generator are left out:
# no harness feeds them, and the coverage hooks in their hot loops would only slow their tests in
# this build. Other programs linking a covered library get the hooks from the sanitizer runtime.
function(solitaire_fuzz_coverage target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|INTERFACE_LIBRARY")
    return()
  endif()
  get_property(done TARGET ${target} PROPERTY SOLITAIRE_FUZZ_COVERED)
  if(done)
    return()
  endif()
  set_property(TARGET ${target} PROPERTY SOLITAIRE_FUZZ_COVERED ON)
  set(deps "")
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    if(NOT target MATCHES "^dealdb_(pyramid|klondike|freecell|generator)$")
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    get_target_property(deps ${target} LINK_LIBRARIES)
  endif()
  get_target_property(interfaceDeps ${target} INTERFACE_LINK_LIBRARIES)
  foreach(dep IN LISTS deps interfaceDeps)
    if(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        solitaire_fuzz_coverage(${dep})
      endif()
    endif()
  endforeach()
endfunction()

# solitaire_fuzz_target(<target>): a harness executable: libFuzzer and its main linked in, coverage
# in it and in what it links.
function(solitaire_fuzz_target target)
  solitaire_fuzz_coverage(${target})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
