# One interface target carries the warning and sanitizer flags of all our targets.
add_library(kelvaro_warnings INTERFACE)
target_compile_options(kelvaro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(KELVARO_WERROR)
  target_compile_options(kelvaro_warnings INTERFACE -Werror)
endif()
if(KELVARO_SANITIZE)
  target_compile_options(kelvaro_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(kelvaro_warnings INTERFACE -fsanitize=address,undefined)
endif()
if(KELVARO_FUZZ)
  # Coverage for the fuzzer in everything it calls; the fuzz targets add the fuzzer runtime.
  target_compile_options(kelvaro_warnings INTERFACE -fsanitize=fuzzer-no-link)
endif()
