# The hardening Debian builds its packages with (dpkg-buildflags with
# hardening=+all): checked buffer sizes in the C library's string and memory
# functions, stack canaries, a read-only relocation table bound at start-up, and
# a position-independent executable that address-space randomisation can move.
# On by default on Linux in optimised builds, which packages are; the
# instrumented builds leave it out (the sanitizers check more, and _FORTIFY_SOURCE
# trips over their interceptors). Its cost is measured in docs/performance.md.
#
#   FDPRESERVE_HARDEN          the option
#   FDPRESERVE_STATIC_LINK     what links an executable statically: -static-pie
#                              when hardened, since -static alone would drop PIE
option(FDPRESERVE_HARDEN "Build with Debian's hardening flags (Linux, optimised builds)" ON)

set(FDPRESERVE_STATIC_LINK -static)
if(FDPRESERVE_HARDEN AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"
   AND NOT FDPRESERVE_SANITIZE AND NOT FDPRESERVE_FUZZ AND NOT FDPRESERVE_TSAN)
  # _FORTIFY_SOURCE checks nothing without optimisation and warns about it;
  # -U first, since some compilers (Ubuntu's) define it already.
  set(optimised $<NOT:$<CONFIG:Debug>>)
  add_compile_options($<${optimised}:-U_FORTIFY_SOURCE> $<${optimised}:-D_FORTIFY_SOURCE=2>
                      -fstack-protector-strong)
  # Code for position-independent executables: -fPIE everywhere, since the
  # libraries are static and go into the executables only (the -fPIC that
  # CMAKE_POSITION_INDEPENDENT_CODE would give them keeps the compiler from
  # inlining their functions into callers, which a shared library could replace).
  add_compile_options(-fPIE)
  add_link_options(-pie LINKER:-z,relro,-z,now)
  set(FDPRESERVE_STATIC_LINK -static-pie)
  set(FDPRESERVE_HARDENED ON)
else()
  set(FDPRESERVE_HARDENED OFF)
endif()
