# Debian's hardening, for the .deb: COUPLET_HARDENING names the features
# as dpkg-buildflags does (the package preset sets it), and each is used
# where dpkg-buildflags says that the build's CPU has it, as Debian builds
# its own packages there: not every CPU has each (hppa has no stack
# protector and no relro, alpha no stack protector), and a compiler stops
# on a flag that its CPU lacks.
set(COUPLET_HARDENING "" CACHE STRING
    "Debian's hardening features to build with where the CPU has them: fortify, stackprotectorstrong, relro, bindnow")
# None applies to a program that calls no library (platform/linux):
# fortify checks the library's calls, of which there are none; the stack
# protector needs a guard that the library's start sets up, and calls the
# library when it fails; relro makes read-only what the dynamic loader
# has relocated, and bindnow binds the library's symbols at start: such a
# program has no loader, no relocation and no symbol to bind. Nor is it
# a position-independent executable (PIE), which its start would have to
# relocate. It reads nothing, neither input nor arguments nor
# environment, so nothing from outside reaches its memory.
if(COUPLET_HARDENING AND COUPLET_PLATFORM STREQUAL "linux")
  message(STATUS "Hardening: none applies to programs that call no library")
elseif(COUPLET_HARDENING)
  # feature | the compiler's flag | the linker's flag
  set(features fortify stackprotectorstrong relro bindnow)
  set(compile -D_FORTIFY_SOURCE=2 -fstack-protector-strong "" "")
  set(link "" "" -Wl,-z,relro -Wl,-z,now)
  set(asked "")
  foreach(feature IN LISTS COUPLET_HARDENING)
    if(NOT feature IN_LIST features)
      list(JOIN features ", " known)
      message(FATAL_ERROR "COUPLET_HARDENING has \"${feature}\", which is "
                          "not one of ${known}")
    endif()
    list(APPEND asked +${feature})
  endforeach()
  list(JOIN asked "," asked)
  couplet_need(dpkg_buildflags dpkg-buildflags "the hardening flags")
  include(${PROJECT_SOURCE_DIR}/cmake/cpu.cmake)
  couplet_build_cpu(cpu)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${cpu}
                          DEB_BUILD_MAINT_OPTIONS=hardening=${asked}
                          ${dpkg_buildflags} --query-features hardening
                  OUTPUT_VARIABLE answer RESULT_VARIABLE status
                  ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags cannot say which hardening the "
                        "CPU ${cpu} has: ${error}")
  endif()
  set(COUPLET_HARDENED "")
  foreach(feature flag linker_flag IN ZIP_LISTS features compile link)
    if(feature IN_LIST COUPLET_HARDENING AND
       answer MATCHES "Feature: ${feature}\nEnabled: yes\n")
      list(APPEND COUPLET_HARDENED ${feature})
      if(flag)
        add_compile_options(${flag})
      endif()
      if(linker_flag)
        add_link_options(${linker_flag})
      endif()
    endif()
  endforeach()
  list(JOIN COUPLET_HARDENED ", " hardened)
  if(hardened STREQUAL "")
    set(hardened none)
  endif()
  message(STATUS "Hardening for ${cpu}, as dpkg-buildflags has it: ${hardened}")
endif()
