# The floors of the application: views -> state -> engine -> platform -> support. The build runs
# CheckFloors.cmake over every source, test and tool and refuses an include that points the wrong way.
set(SORVID_ENGINE_SUBJECTS
    content foundation intake coordinates population haplogroups bigy comparison multicomparison painter
    interpretation genealogy privacy update)
set(SORVID_VIEW_SUBJECTS
    kit content coordinates haplogroups bigy interpretation cards detail comparison multicomparison painter
    genealogy privacy update shell)

function(sorvid_floor_check target)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/Sources/*.h" "${CMAKE_SOURCE_DIR}/Sources/*.cpp"
       "${CMAKE_SOURCE_DIR}/Tests/*.h" "${CMAKE_SOURCE_DIR}/Tests/*.cpp" "${CMAKE_SOURCE_DIR}/Tools/*.h"
       "${CMAKE_SOURCE_DIR}/Tools/*.cpp")
  set(_stamp "${CMAKE_BINARY_DIR}/floors.stamp")
  list(JOIN SORVID_ENGINE_SUBJECTS "," _engine)
  list(JOIN SORVID_VIEW_SUBJECTS "," _views)
  get_target_property(_widgets_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  list(FILTER _widgets_dirs INCLUDE REGEX "QtWidgets$")
  add_custom_command(
    OUTPUT "${_stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DROOT=${CMAKE_SOURCE_DIR}/Sources" "-DTESTS=${CMAKE_SOURCE_DIR}/Tests"
            "-DTOOLS=${CMAKE_SOURCE_DIR}/Tools" "-DENGINE=${_engine}" "-DVIEWS=${_views}"
            "-DWIDGETS=${_widgets_dirs}" "-DSTAMP=${_stamp}" -P "${CMAKE_SOURCE_DIR}/cmake/CheckFloors.cmake"
    DEPENDS ${_sources} "${CMAKE_SOURCE_DIR}/cmake/CheckFloors.cmake"
    COMMENT "Checking that includes follow the floors"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${_stamp}")
endfunction()
