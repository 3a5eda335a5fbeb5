# One static library per source folder. Sources are picked up from the folder
# itself; the libraries are linked whole (see qh_all in the top CMakeLists).

set(QH_MODULES "" CACHE INTERNAL "")

function(qh_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow=local -Wno-unused-parameter)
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
  target_link_libraries(${name} PUBLIC qh_platform ${M_LIBS})
  qh_warnings(${name})
  set(QH_MODULES ${QH_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# qh_test_suite(name DIR dir [LABELS l...]) : one GoogleTest binary of every
# .cpp in dir. The tests run in their own folder under the build tree.
function(qh_test_suite name)
  cmake_parse_arguments(T "" "DIR;WORKDIR" "LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE qh_all GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QH_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QH_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qh_warnings(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}"
    WORKING_DIRECTORY ${T_WORKDIR})
endfunction()
