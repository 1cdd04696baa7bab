# Read by cpack before it makes each package: a .deb names its maintainer, and
# Debian requires an address there (CMakeLists.txt says where it comes from).
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGE_CONTACT MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(FATAL_ERROR "The .deb needs a maintainer, 'Name <address>', and has "
    "'${CPACK_PACKAGE_CONTACT}': configure with -DFDPRESERVE_MAINTAINER='Name <address>', or "
    "set DEBFULLNAME and DEBEMAIL (or git's user.name and user.email) and configure again.")
endif()
