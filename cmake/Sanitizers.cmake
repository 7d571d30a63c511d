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

if(SOLITAIRE_FUZZ)
  if(NOT SOLITAIRE_SANITIZE MATCHES "address")
    message(FATAL_ERROR "SOLITAIRE_FUZZ needs SOLITAIRE_SANITIZE=address,undefined")
  endif()
  # Coverage for the fuzzer's guidance in every library; only the harnesses link libFuzzer itself.
  # The sanitizer runtime supplies the coverage hooks to the other programs, which ignore them.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# solitaire_fuzz_target(<target>): links libFuzzer (and its main) into a harness executable.
function(solitaire_fuzz_target target)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()
