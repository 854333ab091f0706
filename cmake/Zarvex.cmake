# Shared build helpers. Every code folder is one library whose sources are the .cpp files
# of that folder.

add_compile_options(-Wall -Wextra)

set(ZARVEX_PARTIAL_BUILD OFF)
# Runs a test command on an X server of its own (XVFB tests, the timing programs).
set(ZARVEX_XVFB_RUN ${PROJECT_SOURCE_DIR}/tools/xvfb_run.sh)
if(ZARVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZARVEX_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(ZARVEX_PARTIAL_BUILD ON)
elseif(ZARVEX_SANITIZE)
  add_compile_options(-fsanitize=${ZARVEX_SANITIZE} -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${ZARVEX_SANITIZE})
  if(ZARVEX_SANITIZE MATCHES "thread")
    set(ZARVEX_PARTIAL_BUILD ON)
  endif()
endif()

# The general tests are every test not marked OPTIMISED: all of them but in a build of the
# optimised test set, which leaves them to the sanitizer flavour.
if(NOT ZARVEX_SANITIZE AND NOT ZARVEX_FUZZ AND ZARVEX_TEST_SET STREQUAL "optimised")
  set(ZARVEX_GENERAL_TESTS OFF)
else()
  set(ZARVEX_GENERAL_TESTS ON)
endif()

# gold links g++'s test binaries in half the default linker's time and searches each archive
# only where the command line names it, as the default linker does. clang's sanitizer
# runtimes make gold warn about every symbol of their dynamic list, so clang links with lld
# (which takes a member wherever an archive on the line provides a symbol: every library's
# users link what its members call).
option(ZARVEX_FAST_LINKER "Link with gold (g++) or lld (clang) where the compiler takes it" ON)
if(ZARVEX_FAST_LINKER)
  include(CheckLinkerFlag)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    check_linker_flag(CXX "-fuse-ld=lld" ZARVEX_HAS_LLD)
    if(ZARVEX_HAS_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  else()
    check_linker_flag(CXX "-fuse-ld=gold" ZARVEX_HAS_GOLD)
    if(ZARVEX_HAS_GOLD)
      add_link_options(-fuse-ld=gold)
    endif()
  endif()
endif()

# How CTest runs a test binary that is not run under an X server:
#   test    every test in a process of its own (found by gtest_discover_tests), so that
#           `ctest -R` picks single tests
#   binary  the binary once, all its tests in one process (each test still gets its own HOME),
#           but for binaries marked OWN_PROCESSES; tools/test.sh runs the sanitizer flavours
#           so, as a process start under the sanitizers costs more than most tests
set(ZARVEX_TEST_PROCESSES test CACHE STRING "Processes of a test binary's tests (test or binary)")
set_property(CACHE ZARVEX_TEST_PROCESSES PROPERTY STRINGS test binary)
if(NOT ZARVEX_TEST_PROCESSES MATCHES "^(test|binary)$")
  message(FATAL_ERROR "ZARVEX_TEST_PROCESSES must be test or binary, not ${ZARVEX_TEST_PROCESSES}")
endif()

# Test binaries share two precompiled headers (GoogleTest, the standard library and the Qt
# headers most tests include): tests/support/precompiled_*.h.
option(ZARVEX_PCH "Compile the tests with shared precompiled headers" ON)

# Unity builds compile a library's sources in batches, each batch one translation unit: the
# Qt and standard headers are parsed once per batch instead of once per file. The test
# command builds its sanitizer flavours this way; a source that cannot share a batch carries
# the source property SKIP_UNITY_BUILD_INCLUSION, as every source that includes Xlib does (its
# macros, None, Status, Unsorted and the like, would reach the sources after it).
option(ZARVEX_UNITY "Build the libraries as unity builds" OFF)
set(ZARVEX_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

# zarvex_unity(<target> <sources>...)
function(zarvex_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                        UNITY_BUILD_BATCH_SIZE ${ZARVEX_UNITY_BATCH})
  foreach(source ${ARGN})
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} xlib REGEX "#include <X11/")
      if(xlib)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

# zarvex_automoc(<target> <sources>...)
# Runs moc for <target> only when one of its sources (or the header of the same name beside a
# source, which moc also reads) declares a Q_OBJECT, Q_GADGET or Q_NAMESPACE or includes a
# generated .moc file: for any other target moc's scan and its empty output cost build time.
function(zarvex_automoc target)
  set(files)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE)
    list(APPEND files ${path})
    if(path MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
      if(EXISTS ${header})
        list(APPEND files ${header})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  foreach(file ${files})
    if(EXISTS ${file})
      file(STRINGS ${file} found REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include \".*\\.moc\"")
      if(found)
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
        return()
      endif()
    endif()
  endforeach()
endfunction()

# zarvex_library(<name> [DIR <folder>] [SOURCES <files>...] [LIBS <targets>...]
#                 [PRIVATE_LIBS <targets>...] [EXCLUDE <file names>...]
#                 [UNITY_ALONE <file names>...])
# A static library of the .cpp files of <folder> (not of its subfolders, which are libraries
# of their own; main.cpp and the EXCLUDE files aside) and of the SOURCES given, whose public
# include root is the repository root ("keyboard/platform/hid/hid.h"). A DIR that does not
# exist is an error.
# LIBS reach the library's users (their include paths too); PRIVATE_LIBS are linked but
# their headers stay inside the library. Without a .cpp the library is an INTERFACE one.
# UNITY_ALONE files of <folder> are compiled on their own in a unity build (their file-local
# names would meet another file's).
function(zarvex_library name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;LIBS;PRIVATE_LIBS;EXCLUDE;UNITY_ALONE" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(ARG_DIR)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "zarvex_library(${name}): no folder ${dir}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded ${ARG_EXCLUDE})
      list(REMOVE_ITEM found ${dir}/${excluded})
    endforeach()
    list(APPEND sources ${found})
  endif()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    if(ARG_DIR AND ARG_PRIVATE_LIBS)
      # Its sources see more than its users do (zarvex_header_check).
      set_property(GLOBAL APPEND PROPERTY ZARVEX_PRIVATE_LIBRARY_DIRS ${dir})
    endif()
    zarvex_automoc(${name} ${sources})
    if(ZARVEX_UNITY)
      zarvex_unity(${name} ${sources})
      foreach(alone ${ARG_UNITY_ALONE})
        if(NOT EXISTS ${dir}/${alone})
          message(FATAL_ERROR "zarvex_library(${name}): no UNITY_ALONE file ${dir}/${alone}")
        endif()
        set_source_files_properties(${dir}/${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endforeach()
    endif()
    if(ZARVEX_PARTIAL_BUILD)
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  else()
    if(ARG_PRIVATE_LIBS)
      message(FATAL_ERROR "zarvex_library(${name}): PRIVATE_LIBS need sources")
    endif()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# zarvex_copy_folder(<target> <source folder> <destination folder>)
# Copies a data folder next to a program at every build.
function(zarvex_copy_folder target from to)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${to}
                     COMMAND ${CMAKE_COMMAND} -E copy_directory ${from} ${to}
                     VERBATIM)
endfunction()

# zarvex_test_program(<variable> [LIBS <targets>...])
# Sets <variable> to kb or ms: the program whose tests folder (tests/<program>/ or
# tests/sim/<program>/) is the current one, else the program whose top library LIBS names.
function(zarvex_test_program variable)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/(sim/)?keyboard(/|$)" OR "kb_app" IN_LIST ARG_LIBS)
    set(${variable} kb PARENT_SCOPE)
  elseif(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/(sim/)?mouse(/|$)" OR "ms_ui" IN_LIST ARG_LIBS)
    set(${variable} ms PARENT_SCOPE)
  else()
    message(FATAL_ERROR "no program's tests folder is ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
endfunction()

# zarvex_test_main(<target> <kind> <program>)
# Links the suite's test main of <kind> (core or gui) and <program>'s environment for it, and
# reuses the tests' precompiled header of that kind.
function(zarvex_test_main target kind program)
  # The program's environment follows the main that calls it.
  target_link_libraries(${target} PRIVATE zarvex_test_main_${kind} ${program}_test_environment)
  if(ZARVEX_PCH)
    target_precompile_headers(${target} REUSE_FROM zarvex_test_pch_${kind})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# zarvex_add_gtest(<name> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...]
#                  [GUI] [XVFB] [XVFB_SERVERS <server arguments>...] [RESOURCE_LOCK <name>]
#                  [OPTIMISED] [OWN_PROCESSES] [SHUFFLED])
# A GoogleTest binary run through CTest. Each test gets its own temporary HOME and
# XDG folders (tests/support), and the Qt environment its program gives itself (the program is
# the one whose tests/<program>/ or tests/sim/<program>/ folder declares the test; a test of
# tools/ names it with its LIBS). GUI builds a QApplication on the offscreen platform;
# XVFB runs the binary on a real X server of its own (tools/xvfb_run.sh), once per
# XVFB_SERVERS entry (test <name>, then <name>_2, ...; one 1280x1024 screen by default), and
# labels it "xvfb". Tests labelled "threaded" are also built in the ThreadSanitizer flavour; nothing else is. Tests
# labelled "process" start other processes or programs. Tests that share a RESOURCE_LOCK
# never run at the same time. OPTIMISED tests need the optimised build (they drive whole
# programs under a loaded X server or read what only that build makes): no sanitizer flavour
# builds them, and the optimised test set keeps them. OWN_PROCESSES tests leave state in their
# process that a later test of the binary would meet: each runs in a process of its own
# whatever ZARVEX_TEST_PROCESSES says. SHUFFLED binaries also run whole in one process, in an
# order of their own each run (gtest prints the seed; --gtest_random_seed=<seed> repeats it), as
# test <name>_whole_shuffled; where the binary runs whole anyway, that is its one run.
function(zarvex_add_gtest name)
  cmake_parse_arguments(ARG "GUI;XVFB;OPTIMISED;OWN_PROCESSES;SHUFFLED" "RESOURCE_LOCK"
                        "SOURCES;LIBS;LABELS;XVFB_SERVERS" ${ARGN})
  if(ZARVEX_FUZZ)
    return()
  endif()
  if(ZARVEX_SANITIZE MATCHES "thread" AND NOT "threaded" IN_LIST ARG_LABELS)
    return()
  endif()
  if(ARG_OPTIMISED AND ZARVEX_SANITIZE)
    return()
  endif()
  if(NOT ARG_OPTIMISED AND NOT ZARVEX_GENERAL_TESTS)
    return()
  endif()
  zarvex_test_program(program LIBS ${ARG_LIBS})
  add_executable(${name} ${ARG_SOURCES})
  zarvex_automoc(${name} ${ARG_SOURCES})
  if(ARG_GUI OR ARG_XVFB)
    set(kind gui)
  else()
    set(kind core)
  endif()
  zarvex_test_main(${name} ${kind} ${program})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_XVFB)
    if(NOT ARG_XVFB_SERVERS)
      set(ARG_XVFB_SERVERS "-screen 0 1280x1024x24")
    endif()
    set(test_name ${name})
    set(run 1)
    foreach(server ${ARG_XVFB_SERVERS})
      add_test(NAME ${test_name} COMMAND ${ZARVEX_XVFB_RUN} -s "${server}" $<TARGET_FILE:${name}>)
      set_tests_properties(${test_name} PROPERTIES LABELS "${ARG_LABELS};xvfb"
                           ENVIRONMENT "QT_QPA_PLATFORM=xcb" TIMEOUT 300)
      if(ARG_RESOURCE_LOCK)
        set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
      endif()
      math(EXPR run "${run} + 1")
      set(test_name ${name}_${run})
    endforeach()
  else()
    set(whole_binary OFF)
    set(timeout 300)
    if(ZARVEX_TEST_PROCESSES STREQUAL "binary" AND NOT ARG_OWN_PROCESSES)
      # A whole binary takes as long as its tests together.
      set(whole_binary ON)
      set(timeout 1500)
    endif()
    # An empty LABELS value would vanish from the list and shift every later property.
    set(props TIMEOUT ${timeout} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_LABELS)
      list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
      list(APPEND props RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
    endif()
    if(NOT whole_binary)
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
    elseif(NOT ARG_SHUFFLED)
      add_test(NAME ${name} COMMAND ${name})
      set_tests_properties(${name} PROPERTIES ${props})
    endif()
    if(ARG_SHUFFLED)
      add_test(NAME ${name}_whole_shuffled COMMAND ${name} --gtest_shuffle)
      set_tests_properties(${name}_whole_shuffled PROPERTIES ${props} TIMEOUT 1500)
    endif()
  endif()
endfunction()

# zarvex_add_benchmark(<name> SOURCES <files>... [LIBS <targets>...] [MAIN core|gui])
# A Google Benchmark binary; the default flavour runs it once through CTest
# (label "benchmark") so that its figures land in the test log. MAIN links the suite's
# benchmark main with a QCoreApplication (core) or an offscreen QApplication (gui), in the
# environment of the program whose tests folder declares it; without it the sources bring
# their own main.
function(zarvex_add_benchmark name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  if(ZARVEX_PARTIAL_BUILD OR ZARVEX_SANITIZE)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  zarvex_automoc(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zarvex_test_env ${ARG_LIBS} benchmark::benchmark)
  if(ARG_MAIN)
    zarvex_test_program(program LIBS ${ARG_LIBS})
    target_link_libraries(${name} PRIVATE zarvex_benchmark_main_${ARG_MAIN}
                          ${program}_test_environment)
  endif()
  add_test(NAME ${name} COMMAND ${name} --benchmark_min_time=0.1)
  set_tests_properties(${name} PROPERTIES LABELS benchmark RUN_SERIAL ON TIMEOUT 600
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# zarvex_add_fuzzer(<name> SOURCES <files>... [LIBS <targets>...] [SECONDS <n>])
# A libFuzzer target, built only in the ZARVEX_FUZZ flavour and run for <n> seconds
# (20 by default) through CTest with label "fuzz".
function(zarvex_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ZARVEX_FUZZ)
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 20)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
           COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 -print_final_stats=1
                   ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

# zarvex_header_check(<name> DIRS <folders>... LIBS <targets>... [EXCEPT <headers>...])
# Compiles every header of <folders> but the EXCEPT ones (file names of private headers) alone,
# each in a file of its own that includes nothing else, against only the include paths that
# <targets> give their users: a header that needs something its library does not offer (a Qt
# header outside the platform's private ones, a header it forgot to include) fails the build.
# Built with the tests of the default flavour only: neither a packager's build nor a sanitizer
# finds more in them. A header whose own .cpp includes it first is left to that .cpp, which
# compiles it alone already, against no more than its users see (unless its library has
# PRIVATE_LIBS, or a unity build puts other sources before it).
function(zarvex_header_check name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;EXCEPT" ${ARGN})
  if(NOT ZARVEX_TESTS OR ZARVEX_PARTIAL_BUILD OR ZARVEX_SANITIZE)
    return()
  endif()
  set(units)
  get_property(private_dirs GLOBAL PROPERTY ZARVEX_PRIVATE_LIBRARY_DIRS)
  foreach(dir ${ARG_DIRS})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    foreach(header ${headers})
      get_filename_component(file_name ${header} NAME)
      if(file_name IN_LIST ARG_EXCEPT)
        continue()
      endif()
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${header})
      string(REGEX REPLACE "\\.h$" ".cpp" own_source ${header})
      if(NOT ZARVEX_UNITY AND NOT ${CMAKE_SOURCE_DIR}/${dir} IN_LIST private_dirs
         AND EXISTS ${own_source})
        file(STRINGS ${own_source} first_include REGEX "^#include " LIMIT_COUNT 1)
        if(first_include STREQUAL "#include \"${rel}\"")
          continue()
        endif()
      endif()
      string(MAKE_C_IDENTIFIER ${rel} id)
      set(unit ${CMAKE_CURRENT_BINARY_DIR}/${name}/${id}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
      list(APPEND units ${unit})
    endforeach()
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${name} OBJECT ${units})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # Only whether each header compiles counts: no code worth optimising, no debug info.
  target_compile_options(${name} PRIVATE -O0 -g0)
endfunction()

# Where the install target puts udev rules: pkg-config's udev says, else lib/udev/rules.d
# under the install prefix.
pkg_get_variable(zarvex_udevdir udev udevdir)
if(zarvex_udevdir)
  set(zarvex_default_rules_dir ${zarvex_udevdir}/rules.d)
else()
  set(zarvex_default_rules_dir lib/udev/rules.d)
endif()
set(ZARVEX_UDEV_RULES_DIR ${zarvex_default_rules_dir} CACHE PATH "Install folder of udev rules")

# zarvex_install_program(<target> <folder>)
# Installs a program into its program folder lib/<folder> and a launcher bin/<target> that
# starts it there, with the program folder as working directory (the program finds its data
# folders next to itself, and style sheets name pictures relative to the working directory).
function(zarvex_install_program target folder)
  install(TARGETS ${target} RUNTIME DESTINATION lib/${folder})
  set(launcher ${CMAKE_CURRENT_BINARY_DIR}/${target}.launcher)
  file(CONFIGURE OUTPUT ${launcher} @ONLY CONTENT [[#!/bin/sh
cd "$(dirname "$(readlink -f "$0")")/../lib/@folder@" || exit 1
exec ./@target@ "$@"
]])
  install(PROGRAMS ${launcher} DESTINATION bin RENAME ${target})
endfunction()
