# One static library per source folder. Sources are picked up from the folder
# and the folders below it. The libraries are linked as usual: nothing
# registers itself from a static initialiser, every module's registration
# function is called by RegisterEngine (engine/app) or RegisterGame
# (game/main), so what the program uses is reached from those.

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

# The layers: every module names the modules it uses (USES), and a build
# step of each module (tools/layercheck) fails when one of its files includes
# a file of a module it does not use, directly or through the ones it uses.
# platform/ may be used by every module. The map of the modules is written
# once all are known (qh_write_layer_map, at the end of the top CMakeLists).
find_program(QH_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT QH_PYTHON)
  find_program(QH_PYTHON NAMES python3 REQUIRED)
endif()
set(QH_LAYER_MAP ${PROJECT_BINARY_DIR}/layers.map)
set(QH_LAYERCHECK ${PROJECT_SOURCE_DIR}/tools/layercheck/layercheck.py)
set_property(GLOBAL PROPERTY QH_LAYER_LINES "")

# qh_layer(target declared uses...) : records the module of the current
# folder and adds its include check.
function(qh_layer target declared)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN ARGN "," uses)
  set_property(GLOBAL APPEND PROPERTY QH_LAYER_LINES "module\t${target}\t${folder}\t${declared}\t${uses}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set_property(GLOBAL APPEND PROPERTY QH_LAYER_FILES ${files} ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layers)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${QH_PYTHON} ${QH_LAYERCHECK} module ${QH_LAYER_MAP} ${target} ${stamp}
    DEPENDS ${files} ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt ${QH_LAYER_MAP} ${QH_LAYERCHECK}
    COMMENT "Checking the includes of ${folder}" VERBATIM)
  add_custom_target(${target}_layers DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layers)
endfunction()

# Writes the module map (with the layer order of cmake/Layers.cmake) and
# adds the target "layercheck", the whole-tree check (one-way folders, no
# cycle), part of the default build and run again when a file changes.
function(qh_write_layer_map)
  get_property(lines GLOBAL PROPERTY QH_LAYER_LINES)
  get_property(files GLOBAL PROPERTY QH_LAYER_FILES)
  list(JOIN lines "\n" text)
  list(JOIN QH_LAYER_ORDER "," order)
  file(GENERATE OUTPUT ${QH_LAYER_MAP} CONTENT "root\t${PROJECT_SOURCE_DIR}\norder\t${order}\n${text}\n")
  set(stamp ${PROJECT_BINARY_DIR}/layers.tree)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${QH_PYTHON} ${QH_LAYERCHECK} tree ${QH_LAYER_MAP} ${stamp}
    DEPENDS ${files} ${QH_LAYER_MAP} ${QH_LAYERCHECK}
    COMMENT "Checking that the module folders run one way" VERBATIM)
  add_custom_target(layercheck ALL DEPENDS ${stamp})
endfunction()

# qh_module(name [USES module...] [LIBS lib...] [EXCLUDE regex]) : a library
# of every .cpp in the current folder and the folders below it that have no
# CMakeLists of their own. USES names the modules (qh_...) it uses; a qh_
# module given under LIBS counts as used too. A module under game/ that
# names none may use every module until it does.
function(qh_module name)
  cmake_parse_arguments(M "" "EXCLUDE" "LIBS;USES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(dir ${n} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  if(NOT sources)
    return()
  endif()
  set(uses ${M_USES})
  set(libs "")
  foreach(lib ${M_LIBS})
    if(lib MATCHES "^qh_")
      list(APPEND uses ${lib})
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES uses)
  set(declared 0)
  if(uses OR "USES" IN_LIST ARGN)
    set(declared 1)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  # Each module links the modules it uses, so a link line has every module
  # before those it uses.
  target_link_libraries(${name} PUBLIC ${uses} qh_platform ${libs})
  qh_warnings(${name})
  qh_layer(${name} ${declared} ${uses})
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
  add_executable(${name}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzSetup.cpp
    ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE qh_all)
  qh_warnings(${name}_replay)
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${F_CORPUS})
  # The replays look for leaks too, also where the rest of a sanitizer run
  # does not.
  set_tests_properties(${name}_corpus PROPERTIES LABELS "unit;sanitize;fuzz"
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
  if(QH_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzSetup.cpp)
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
  add_executable(${name} ${B_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/BenchMain.cpp)
  target_link_libraries(${name} PRIVATE qh_all benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qh_warnings(${name})
  add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.01)
  set_tests_properties(${name}_smoke PROPERTIES LABELS "bench")
endfunction()
