# Helpers shared by the project's CMake files.

# System libraries every layer may call.
set(KYV_SYSTEM_LIBS usp10 riched20 comctl32 comdlg32 shlwapi shell32 ole32 oleaut32 bcrypt
    uuid imm32 winmm wininet version gdi32 user32 advapi32 kernel32)

# kyv_library(name folder [DEPENDS libs...]): a static library of every .cpp
# (and .c) file directly inside <folder>. A folder without sources yields an
# interface library, so layers can be declared before they have code.
function(kyv_library name folder)
  cmake_parse_arguments(K "" "" "DEPENDS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${KYV_ROOT}/${folder}/*.cpp ${KYV_ROOT}/${folder}/*.c)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${K_DEPENDS} ${KYV_SYSTEM_LIBS})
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
  add_executable(${name} ${srcs} ${KYV_ROOT}/tests/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE kyv_testsupport ${K_LIBS} gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "KYV_TESTDATA=Z:${KYV_ROOT}/tests/data;KYV_SHARED=Z:${KYV_SHARED};KYV_BUILD=Z:${CMAKE_BINARY_DIR}"
    TIMEOUT 900)
endfunction()
