# Who maintains the package and signs its changelog, checked before the
# documents (the changelog) and the package (its Maintainer) read it.
# A placeholder: package.cmake warns where a .deb would carry it.
set(COUPLET_PLACEHOLDER_MAINTAINER "The couplet project <couplet@example.org>")
set(COUPLET_MAINTAINER "${COUPLET_PLACEHOLDER_MAINTAINER}"
    CACHE STRING "Who maintains the package and signs its changelog: Name <address>")
if(NOT COUPLET_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  # Dropped from the cache, so that the next configure starts from the
  # default rather than from this.
  set(maintainer "${COUPLET_MAINTAINER}")
  unset(COUPLET_MAINTAINER CACHE)
  message(FATAL_ERROR "COUPLET_MAINTAINER is \"${maintainer}\": it "
          "must be a name and an e-mail address with an @ in angle brackets, "
          "such as \"Jane Doe <jane@example.org>\"")
endif()
