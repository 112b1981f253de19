# Helpers shared by the project's CMake files.

# System libraries every layer may call.
set(KYV_SYSTEM_LIBS usp10 riched20 comctl32 comdlg32 shlwapi shell32 ole32 oleaut32 bcrypt
    uuid imm32 winmm wininet version gdi32 user32 advapi32 kernel32)

# One precompiled header (cmake/Precompiled.h: the wide-API mapping, the
# system, C++ library and class-library headers) built once and reused by
# every target that reads the mapping. Turning it off force-includes the
# mapping alone, which shows a source that leans on the header for an
# include of its own.
option(KYV_PRECOMPILED_HEADERS "Compile the common headers once per build" ON)
if(KYV_PRECOMPILED_HEADERS)
  add_library(kyv_pch OBJECT ${KYV_ROOT}/cmake/Precompiled.cpp)
  # Named relative to the include path, not by its absolute path, so that
  # checkouts side by side build the same header and share cache entries.
  target_precompile_headers(kyv_pch PRIVATE [["cmake/Precompiled.h"]])
endif()

# kyv_use_wide_api(target [FROM pch_target]): every C++ source of the target
# reads winshim/WideApi.h first, so its calls of wide Windows functions reach
# the wide-API layer's entry points. Every target of the project but the
# layer itself (and the layer's own test, which compares both) uses it. FROM
# names the precompiled header to take (kyv_pch unless given; test code
# takes kyv_pch_tests, kyv_test_code).
function(kyv_use_wide_api target)
  cmake_parse_arguments(K "" "FROM" "" ${ARGN})
  if(NOT K_FROM)
    set(K_FROM kyv_pch)
  endif()
  if(KYV_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${K_FROM})
  else()
    target_compile_options(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${KYV_ROOT}/winshim/WideApi.h>")
  endif()
endfunction()

# Test code (the test programs, their support libraries and tools, and the
# test framework) is built with light optimisation: its sources are most of
# the project's and large ones (each test's macros expand to much code), and
# -Og builds them in about half the time of -O2. The code under test keeps
# the program's own build.
set(KYV_TEST_COMPILE_OPTIONS $<$<AND:$<CONFIG:RelWithDebInfo>,$<COMPILE_LANGUAGE:C,CXX>>:-Og>)

# kyv_test_code(target [NO_WIDE_API]): builds the target as test code and,
# unless NO_WIDE_API, with the tests' precompiled header (the common one and
# the test framework's, kyv_pch_tests in tests/CMakeLists.txt).
function(kyv_test_code target)
  cmake_parse_arguments(K "NO_WIDE_API" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${KYV_TEST_COMPILE_OPTIONS})
  if(NOT K_NO_WIDE_API)
    # The header reads the framework's: its include path and definitions too.
    target_link_libraries(${target} PRIVATE gtest)
    kyv_use_wide_api(${target} FROM kyv_pch_tests)
  endif()
endfunction()

# The layers' sources are compiled a few at a time, each batch as one
# translation unit: the headers are read and their inline and template code
# generated once a batch instead of once a source, about half the time. A
# source's file-local names (static functions, anonymous namespaces) must
# therefore be unique within its folder; KYV_UNITY_BUILD=OFF compiles each
# source alone, as a check that it includes what it uses.
option(KYV_UNITY_BUILD "Compile each layer's sources in batches" ON)
set(KYV_UNITY_BATCH 8 CACHE STRING "Sources of one layer compiled as one translation unit")

# kyv_library(name folder [DEPENDS libs...]): a static library of every .cpp
# (and .c) file directly inside <folder>. A folder without sources yields an
# interface library, so layers can be declared before they have code.
function(kyv_library name folder)
  cmake_parse_arguments(K "" "" "DEPENDS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${KYV_ROOT}/${folder}/*.cpp ${KYV_ROOT}/${folder}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    if(KYV_UNITY_BUILD)
      set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KYV_UNITY_BATCH})
    endif()
    target_link_libraries(${name} PUBLIC ${K_DEPENDS} ${KYV_SYSTEM_LIBS})
    if(NOT name STREQUAL "kyv_winshim")
      kyv_use_wide_api(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${K_DEPENDS} ${KYV_SYSTEM_LIBS})
  endif()
endfunction()

# kyv_test(name folder LIBS libs...): one test executable from every .cpp in
# tests/<folder>, registered as one CTest test run through Wine.
function(kyv_test name folder)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${KYV_ROOT}/tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # Helpers shared with other test programs are compiled once, in their own
  # object libraries (tests/CMakeLists.txt), and linked where needed.
  get_property(shared GLOBAL PROPERTY KYV_SHARED_TEST_SOURCES)
  if(shared)
    list(REMOVE_ITEM srcs ${shared})
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE kyv_testsupport kyv_testmain ${K_LIBS} gtest)
  # A test program that links the application shell links its link-time
  # bindings too; the others link bindings of their own.
  if("kyv_app" IN_LIST K_LIBS)
    target_link_libraries(${name} PRIVATE kyv_appbindings)
  endif()
  if(name STREQUAL "test_winshim")
    kyv_test_code(${name} NO_WIDE_API)
  else()
    kyv_test_code(${name})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "KYV_TESTDATA=Z:${KYV_ROOT}/tests/data;KYV_SHARED=Z:${KYV_SHARED};KYV_BUILD=Z:${CMAKE_BINARY_DIR}"
    TIMEOUT 900)
endfunction()

# kyv_codepage_prefix(codepage locale): the fixture wineprefix_cp<codepage>
# that makes the Wine prefix of the tests run under that code page
# ($WINEPREFIX-cp<codepage>, scripts/codepage-prefix.sh): Wine rewrites a
# prefix's font links whenever a process starts under another code page than
# the one before, so those tests never share the prefix of the others. A test
# joins it with FIXTURES_REQUIRED wineprefix_cp<codepage> and
# ENVIRONMENT_MODIFICATION "WINEPREFIX=string_append:-cp<codepage>".
function(kyv_codepage_prefix codepage locale)
  if(NOT TEST wineprefix_cp${codepage})
    add_test(NAME wineprefix_cp${codepage}
      COMMAND bash ${KYV_ROOT}/scripts/codepage-prefix.sh ${codepage} ${locale})
    set_tests_properties(wineprefix_cp${codepage} PROPERTIES FIXTURES_SETUP wineprefix_cp${codepage}
      FIXTURES_REQUIRED ansi_locale_${locale} ENVIRONMENT "LOCPATH=${CMAKE_BINARY_DIR}/locale" TIMEOUT 300)
  endif()
endfunction()

# kyv_ansi_copy(name target codepage locale [PROGRAM program suffix...]):
# a copy of a test program, named <target>_<codepage>.exe, that Wine runs as
# Windows 98 (HKCU\Software\Wine\AppDefaults\<copy>\Version = "win98",
# which applies to the copy's name only) with the ANSI code page of `locale`
# (LC_ALL), so every entry point of the wide-API layer takes its 8-bit path.
# The test checks that it runs on that platform and code page
# (KYV_EXPECT_*). With PROGRAM, the program the test starts is copied the
# same way as <program>_<codepage>.exe, with the files named after it (each
# suffix, e.g. EN.dll: <program><suffix> becomes <program>_<codepage><suffix>),
# and the test finds it through KYV_PROGRAM. The copies of one test run one
# at a time (resource lock <target>; give the original test the same lock):
# their windows and scratch settings would meet otherwise.
function(kyv_ansi_copy name target codepage locale)
  cmake_parse_arguments(K "" "" "PROGRAM" ${ARGN})
  set(dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set(copies ${target})
  set(outputs ${dir}/${target}_${codepage}.exe)
  set(commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}> ${dir}/${target}_${codepage}.exe)
  set(deps ${target})
  set(env "")
  if(K_PROGRAM)
    list(POP_FRONT K_PROGRAM program)
    list(APPEND copies ${program})
    list(APPEND outputs ${dir}/${program}_${codepage}.exe)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${dir}/${program}_${codepage}.exe)
    list(APPEND deps ${program})
    foreach(suffix ${K_PROGRAM})
      list(APPEND outputs ${dir}/${program}_${codepage}${suffix})
      list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${dir}/${program}${suffix} ${dir}/${program}_${codepage}${suffix})
    endforeach()
    set(env "KYV_PROGRAM=${program}_${codepage};")
  endif()
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${deps} VERBATIM)
  add_custom_target(${name}_copy ALL DEPENDS ${outputs})
  # The C library's form of the locale, built once into the build folder:
  # Wine takes the code page from LC_ALL, but reads file names in the
  # locale's character set, which must be UTF-8.
  string(REGEX REPLACE "\\..*" "" locale_base ${locale})
  if(NOT TEST ansi_locale_${locale})
    add_test(NAME ansi_locale_${locale}
      COMMAND sh -c "test -f '${CMAKE_BINARY_DIR}/locale/${locale}/LC_CTYPE' || { mkdir -p '${CMAKE_BINARY_DIR}/locale' && localedef -i ${locale_base} -f UTF-8 '${CMAKE_BINARY_DIR}/locale/${locale}'; }")
    set_tests_properties(ansi_locale_${locale} PROPERTIES FIXTURES_SETUP ansi_locale_${locale})
  endif()
  kyv_codepage_prefix(${codepage} ${locale})
  set(setups "")
  foreach(c ${copies})
    # Wine's reg tool now and then never returns when started under load:
    # each try is bounded and tried again.
    add_test(NAME ${name}_setup_${c}
      COMMAND sh -c "for try in 1 2 3; do timeout 90 '${KYV_WINE64}' reg add 'HKCU\\Software\\Wine\\AppDefaults\\${c}_${codepage}.exe' /v Version /d win98 /f && exit 0; done; exit 1")
    set_tests_properties(${name}_setup_${c} PROPERTIES FIXTURES_SETUP ${name}_win98
      FIXTURES_REQUIRED wineprefix_cp${codepage}
      ENVIRONMENT "LC_ALL=${locale};LOCPATH=${CMAKE_BINARY_DIR}/locale"
      ENVIRONMENT_MODIFICATION "WINEPREFIX=string_append:-cp${codepage}")
  endforeach()
  add_test(NAME ${name} COMMAND ${KYV_WINE64} ${dir}/${target}_${codepage}.exe)
  set_tests_properties(${name} PROPERTIES
    FIXTURES_REQUIRED "${name}_win98;ansi_locale_${locale};wineprefix_cp${codepage}"
    ENVIRONMENT_MODIFICATION "WINEPREFIX=string_append:-cp${codepage}"
    ENVIRONMENT "${env}LC_ALL=${locale};LOCPATH=${CMAKE_BINARY_DIR}/locale;KYV_EXPECT_PLATFORM=9x;KYV_EXPECT_ACP=${codepage};KYV_TESTDATA=Z:${KYV_ROOT}/tests/data;KYV_SHARED=Z:${KYV_SHARED};KYV_BUILD=Z:${CMAKE_BINARY_DIR}"
    RESOURCE_LOCK ${target}
    TIMEOUT 900)
endfunction()
