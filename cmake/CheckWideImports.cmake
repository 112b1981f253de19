# Build check of the wide-API layer, run as a test:
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -DNM=<nm> -P CheckWideImports.cmake
# Lists the wide Windows functions (imports named __imp_...W) that the
# object files of every library and program of the project import, except
# those of the layer itself, its own test and GoogleTest, and fails on any
# that is neither an entry point of the layer (winshim/WideEntries.h,
# WideShellEntries.h, WideExtraEntries.h, wsprintfW) nor on the list of functions called directly on every
# platform.
set(direct ExtTextOutW TextOutW GetTextExtentPoint32W InternetOpenW InternetOpenUrlW MessageBoxW GetCharWidthW)

file(READ ${SOURCE_DIR}/winshim/WideEntries.h entries)
file(READ ${SOURCE_DIR}/winshim/WideShellEntries.h shellEntries)
string(APPEND entries "${shellEntries}")
file(READ ${SOURCE_DIR}/winshim/WideExtraEntries.h extraEntries)
string(APPEND entries "${extraEntries}")
string(REGEX MATCHALL "KYV_WIDE\\([A-Za-z_*]+, *[A-Za-z0-9_]+" found "${entries}")
set(layer wsprintfW)
foreach(f ${found})
  string(REGEX REPLACE ".*, *" "" n "${f}")
  list(APPEND layer ${n})
endforeach()
list(LENGTH layer nLayer)

file(GLOB_RECURSE objects ${BUILD_DIR}/*.obj)
set(bad "")
set(nObjects 0)
foreach(o ${objects})
  if(o MATCHES "/kyv_winshim\\.dir/|/test_winshim\\.dir/|/googletest/|/CMakeFiles/[0-9.]+/")
    continue()
  endif()
  math(EXPR nObjects "${nObjects} + 1")
  execute_process(COMMAND ${NM} -u ${o} OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${o}")
  endif()
  string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+W\n" imports "${syms}")
  foreach(i ${imports})
    string(REGEX REPLACE "__imp_|\n" "" fn "${i}")
    list(FIND layer ${fn} inLayer)
    list(FIND direct ${fn} isDirect)
    if(inLayer EQUAL -1 AND isDirect EQUAL -1)
      file(RELATIVE_PATH rel ${BUILD_DIR} ${o})
      string(APPEND bad "  ${fn}  (${rel})\n")
    endif()
  endforeach()
endforeach()

if(nObjects EQUAL 0)
  message(FATAL_ERROR "no object files found under ${BUILD_DIR}")
endif()
if(bad)
  message(FATAL_ERROR "wide functions imported past the wide-API layer:\n${bad}"
                      "Add an entry point to winshim/WideEntries.h and its mapping to winshim/WideApi.h.")
endif()
message(STATUS "${nObjects} object files checked; the layer has ${nLayer} entry points")
