# Every folder below a layer (engine/, game/) that holds .cpp files becomes one object library;
# the layer's static library is made of all of them. New folders and files are picked up on the
# next build without editing any CMake file.
# ostra_add_layer(<layer> PUBLIC <libs...> PRIVATE <libs...>): PUBLIC libraries reach whoever
# links the layer, PRIVATE ones only the layer's own sources (and its link line).
function(ostra_add_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "" "PUBLIC;PRIVATE")
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  set(_dirs "")
  foreach(_src IN LISTS _sources)
    get_filename_component(_dir "${_src}" DIRECTORY)
    list(APPEND _dirs "${_dir}")
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  list(SORT _dirs)
  add_library(${layer} STATIC)
  foreach(_dir IN LISTS _dirs)
    file(RELATIVE_PATH _rel "${CMAKE_CURRENT_SOURCE_DIR}" "${_dir}")
    string(REPLACE "/" "_" _name "${layer}_${_rel}")
    file(GLOB _dir_sources CONFIGURE_DEPENDS "${_dir}/*.cpp")
    add_library(${_name} OBJECT ${_dir_sources})
    target_include_directories(${_name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${_name} PUBLIC ostra_options ${_arg_PUBLIC} PRIVATE ${_arg_PRIVATE})
    target_sources(${layer} PRIVATE $<TARGET_OBJECTS:${_name}>)
  endforeach()
  target_include_directories(${layer} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${layer} PUBLIC ostra_options ${_arg_PUBLIC} PRIVATE ${_arg_PRIVATE})
endfunction()

# Links the engine and game libraries whole, so that component and asset registrations made by
# static initialisers are never dropped by the linker.
# Everything links the layers through these two names only (a library may not be linked both
# whole and plain in one program).
function(ostra_whole_layer layer)
  add_library(ostra_${layer} INTERFACE)
  target_link_libraries(ostra_${layer} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()

function(ostra_link_all target)
  if(TARGET ostra_game)
    target_link_libraries(${target} PRIVATE ostra_game ostra_engine)
  else()
    target_link_libraries(${target} PRIVATE ostra_engine)
  endif()
endfunction()
