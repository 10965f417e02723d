# Every folder of the program is one library, whose headers the code names
# as "folder/header.h". The headers of a library are visible only to code
# that links it: each library gets an include directory of its own in the
# build tree, holding one link, named after the folder, to the folder. An
# include of a folder the code does not link, one that runs up the layers
# among them, fails to compile.
function(corvane_library_headers target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
