# The shipped icon libraries: tools/make_icons.py draws every icon of tools/icons/icons.tsv
# in both looks and writes each set's index into icons-src/, then tools/vki_pack packs
# each set into bin/libs/icons/<look>/<set>.vki beside the program. They are files, not
# compiled-in resources (demo packages carry the icon folder), installed with the
# program's data; the tests read the same files.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_executable(vki_pack ${PROJECT_SOURCE_DIR}/tools/vki_pack/VkiPack.cpp)
target_link_libraries(vki_pack PRIVATE vantplex_core)

set(VANTPLEX_ICON_SOURCE_DIR ${PROJECT_BINARY_DIR}/icons-src)
set(VANTPLEX_ICON_DIR ${PROJECT_BINARY_DIR}/bin/libs/icons)
file(GLOB VANTPLEX_ICON_SCRIPTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/icons/*.py)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/icons-src.stamp
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_icons.py ${VANTPLEX_ICON_SOURCE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/icons-src.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_icons.py ${PROJECT_SOURCE_DIR}/tools/icons/icons.tsv ${VANTPLEX_ICON_SCRIPTS}
  COMMENT "Drawing the icon sets"
  VERBATIM)
set(VANTPLEX_ICON_LIBRARIES "")
foreach(look sketch wireframe)
  foreach(set "图标库" "扩展图标库")
    set(library ${VANTPLEX_ICON_DIR}/${look}/${set}.vki)
    add_custom_command(
      OUTPUT ${library}
      COMMAND vki_pack ${VANTPLEX_ICON_SOURCE_DIR}/${look}/${set} ${library}
      DEPENDS ${PROJECT_BINARY_DIR}/icons-src.stamp vki_pack
      COMMENT "Packing the icon library ${look}/${set}"
      VERBATIM)
    list(APPEND VANTPLEX_ICON_LIBRARIES ${library})
  endforeach()
endforeach()
add_custom_target(vantplex_icons ALL DEPENDS ${VANTPLEX_ICON_LIBRARIES})
install(DIRECTORY ${VANTPLEX_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantplex/libs/icons)
