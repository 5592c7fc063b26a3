# The hardening flags a Debian package is built with (dpkg-buildflags with hardening=+all), for
# every target of the project: stack protector, fortified libc calls, a read-only GOT bound at
# start-up, position-independent executables.
option(KELVARO_HARDEN "Build with the usual hardening flags" ON)
if(KELVARO_HARDEN)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # _FORTIFY_SOURCE needs optimisation: without it glibc only warns, and with KELVARO_WERROR
  # that warning would stop an unoptimised build.
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
