cmake_minimum_required(VERSION 3.25)
# Run as a script: cmake -DCHECK=.../CheckFloors.cmake -DWORK=folder -P CheckFloorsTests.cmake
# Builds small trees in WORK, each with one include, and runs the floor check over them: an include that
# keeps the floors passes, one against them fails and names the file and the include.

set(engine "foundation,coordinates,haplogroups")
set(views "kit,haplogroups,shell")

# Each case: the tree the file is in (sources, tests or tools), its path, the line it holds, and the
# words the refusal must contain ("" where the check must pass).
set(cases
    "sources|SorvidNucleora/engine/coordinates/A.cpp|#include \"engine/foundation/B.h\"|"
    "sources|SorvidNucleora/engine/coordinates/A.cpp|#include \"engine/haplogroups/B.h\"|includes \"engine/haplogroups/B.h\" against the floors"
    "sources|SorvidNucleora/engine/coordinates/A.cpp|#include \"state/analyzer/B.h\"|includes \"state/analyzer/B.h\" against the floors"
    "sources|SorvidNucleora/state/analyzer/A.cpp|#include \"views/kit/B.h\"|includes \"views/kit/B.h\" against the floors"
    "sources|SorvidNucleora/platform/files/A.cpp|#include \"engine/foundation/B.h\"|includes \"engine/foundation/B.h\" against the floors"
    "sources|SorvidNucleora/state/analyzer/A.cpp|#include <QWidget>|includes widget header <QWidget> below the views"
    "sources|SorvidNucleora/views/kit/A.cpp|#include \"../shell/B.h\"|includes \"SorvidNucleora/views/shell/B.h\" against the floors"
    "sources|SorvidNucleora/views/shell/A.cpp|#include \"views/haplogroups/B.h\"|"
    "sources|SorvidNucleora/engine/weather/A.cpp|#include \"engine/foundation/B.h\"|folder 'weather' is not a subject of engine"
    "tests|engine/coordinates/ATests.cpp|#include \"views/kit/B.h\"|includes \"views/kit/B.h\" against the floors"
    "tests|views/kit/ATests.cpp|#include \"state/analyzer/B.h\"|"
    "tools|sample/A.cpp|#include \"state/analyzer/B.h\"|includes \"state/analyzer/B.h\" against the floors"
    "tools|gallery/A.cpp|#include \"views/shell/B.h\"|")

set(index 0)
foreach(case IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 tree)
  list(GET case 1 file)
  list(GET case 2 line)
  list(LENGTH case fields)
  set(expected "")
  if(fields GREATER 3)
    list(GET case 3 expected)
  endif()

  set(root "${WORK}/case${index}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}/sources" "${root}/tests" "${root}/tools" "${root}/widgets")
  file(WRITE "${root}/widgets/QWidget" "")
  file(WRITE "${root}/${tree}/${file}" "${line}\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${root}/sources" "-DTESTS=${root}/tests" "-DTOOLS=${root}/tools"
            "-DENGINE=${engine}" "-DVIEWS=${views}" "-DWIDGETS=${root}/widgets" -P "${CHECK}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  # The message wraps long lines; compare with the white space folded.
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${tree}/${file} with ${line} was refused: ${output}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${tree}/${file} with ${line} passed the check")
  else()
    string(FIND "${output}" "${file}: ${expected}" found)
    if(found EQUAL -1)
      message(SEND_ERROR "${tree}/${file} with ${line}: expected '${expected}', got: ${output}")
    endif()
  endif()
endforeach()
