# One interface target carries the warning and sanitizer flags of all our targets.
add_library(kelvaro_warnings INTERFACE)
target_compile_options(kelvaro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow)
if(KELVARO_WERROR)
  target_compile_options(kelvaro_warnings INTERFACE -Werror)
endif()
if(KELVARO_SANITIZE)
  # A division by zero is a finding too: every divisor is tested before it is used.
  target_compile_options(kelvaro_warnings INTERFACE -fsanitize=address,undefined,float-divide-by-zero
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-divide-by-zero)
  target_link_options(kelvaro_warnings INTERFACE -fsanitize=address,undefined,float-divide-by-zero)
endif()
if(KELVARO_FUZZ)
  # Coverage for the fuzzer in everything it calls; the fuzz targets add the fuzzer runtime.
  target_compile_options(kelvaro_warnings INTERFACE -fsanitize=fuzzer-no-link)
endif()
