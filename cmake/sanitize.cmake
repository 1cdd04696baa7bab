# Instrumented builds. Included before any target is defined, so that every
# target of the project (library, tool, tests) is built the same way.
#
#   FDPRESERVE_SANITIZE  AddressSanitizer (with leak checking) and
#                        UndefinedBehaviorSanitizer; any report ends the process.
#   FDPRESERVE_FUZZ      libFuzzer targets in fuzz/ (clang only); the whole
#                        project gets coverage instrumentation and both sanitizers.
#   FDPRESERVE_TSAN      ThreadSanitizer, for the reading thread; it cannot be
#                        combined with AddressSanitizer.
option(FDPRESERVE_SANITIZE "Build everything with ASan and UBSan" OFF)
option(FDPRESERVE_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(FDPRESERVE_TSAN "Build everything with ThreadSanitizer" OFF)

if(FDPRESERVE_TSAN)
  if(MSVC OR FDPRESERVE_SANITIZE OR FDPRESERVE_FUZZ)
    message(FATAL_ERROR "FDPRESERVE_TSAN needs gcc or clang, and no other sanitizer")
  endif()
  add_compile_options(-fsanitize=thread -g)
  add_link_options(-fsanitize=thread)
endif()

if(FDPRESERVE_SANITIZE OR FDPRESERVE_FUZZ)
  if(MSVC)
    message(FATAL_ERROR "FDPRESERVE_SANITIZE and FDPRESERVE_FUZZ need gcc or clang")
  endif()
  set(FDPRESERVE_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=all)
  add_compile_options(${FDPRESERVE_SAN_FLAGS} -g)
  add_link_options(${FDPRESERVE_SAN_FLAGS})
endif()

if(FDPRESERVE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FDPRESERVE_FUZZ needs clang++ (libFuzzer); configure with CXX=clang++")
  endif()
  # Coverage feedback everywhere; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
