# The fuzz build (QH_FUZZ with clang): every target is compiled with
# libFuzzer's coverage hooks and AddressSanitizer and UndefinedBehaviorSanitizer,
# so the fuzzers see and watch the engine's own readers, not only their
# harnesses. Included before the source folders so every library gets it;
# qh_fuzz_target links the harnesses with -fsanitize=fuzzer.
if(QH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QH_FUZZ needs clang: configure with CXX=clang++ CC=clang")
  endif()
  # Line tables only: the reports name file and line, and the tree stays small.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
endif()
