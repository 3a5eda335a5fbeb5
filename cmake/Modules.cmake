# One static library per source folder. Sources are picked up from the folder
# itself; the libraries are linked whole (see qh_all in the top CMakeLists).

set(QH_MODULES "" CACHE INTERNAL "")

function(qh_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
  if(QH_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qh_module(name [LIBS lib...] [EXCLUDE regex]) : a library of every .cpp in
# the current folder and its subfolders.
function(qh_module name)
  cmake_parse_arguments(M "" "EXCLUDE" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # The modules it uses are linked whole, as qh_all links them: a library
  # may not be linked both whole and plain in one program.
  set(libs "")
  foreach(lib ${M_LIBS})
    if(lib MATCHES "^qh_")
      list(APPEND libs "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC qh_platform ${libs})
  qh_warnings(${name})
  set(QH_MODULES ${QH_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# qh_test_suite(name DIR dir [LABELS l...]) : one GoogleTest binary of every
# .cpp in dir. The tests run in their own folder under the build tree.
function(qh_test_suite name)
  cmake_parse_arguments(T "SERIAL_DISPLAY" "DIR;WORKDIR;LABELS" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE qh_all GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    QH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qh_warnings(${name})
  include(GoogleTest)
  # Discovered tests take one label (a list does not survive discovery).
  # Suites that change the display's mode take the display one test at a time.
  set(lock "")
  if(T_SERIAL_DISPLAY)
    set(lock RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ${lock}
    WORKING_DIRECTORY ${T_WORKDIR})
endfunction()

# qh_fuzz_target(name SOURCES src... CORPUS dir) : a libFuzzer target.
# Always built as <name>_replay, which runs every file of the corpus through
# the target once (a CTest test, also run in the sanitizer stage); with
# QH_FUZZ and clang also built as the real fuzzer <name>.
function(qh_fuzz_target name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES" ${ARGN})
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE qh_all)
  qh_warnings(${name}_replay)
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${F_CORPUS})
  set_tests_properties(${name}_corpus PROPERTIES LABELS "unit;sanitize;fuzz")
  if(QH_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE qh_all)
  endif()
endfunction()

# qh_benchmark(name SOURCES src...) : a Google Benchmark binary. CTest runs it
# once briefly (label "bench") so it keeps working; real numbers come from
# running it by hand.
function(qh_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES" ${ARGN})
  if(NOT QH_BENCHMARKS OR NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE qh_all benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE QH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qh_warnings(${name})
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name}_smoke PROPERTIES LABELS "bench")
endfunction()
