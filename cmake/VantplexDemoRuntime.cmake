# What the Linux demo package takes beside the program (tools/pack_linux_runtime.py): the
# libraries of the program and its Qt plug-ins, the plug-ins and the looks' fonts, copied
# from this machine into dat/linux-runtime beside the program after every link, and
# installed with the program's data. The system icon-library folder "libs/icons" is made
# beside it (cmake/VantplexIcons.cmake packs the icon sets into it).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VANTPLEX_QT_PLUGINS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}")
set(VANTPLEX_DATA_DIR ${PROJECT_BINARY_DIR}/bin)
set(VANTPLEX_LINUX_RUNTIME_DIR ${VANTPLEX_DATA_DIR}/dat/linux-runtime)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/linux-runtime.stamp
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/pack_linux_runtime.py
    --program $<TARGET_FILE:vantplex> --qt-plugins ${VANTPLEX_QT_PLUGINS_DIR} --out ${VANTPLEX_LINUX_RUNTIME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/linux-runtime.stamp
  DEPENDS vantplex ${PROJECT_SOURCE_DIR}/tools/pack_linux_runtime.py
  COMMENT "Gathering the Linux demo package's libraries"
  VERBATIM)
add_custom_target(vantplex_linux_runtime ALL DEPENDS ${PROJECT_BINARY_DIR}/linux-runtime.stamp)
file(MAKE_DIRECTORY ${VANTPLEX_DATA_DIR}/libs/icons)

include(GNUInstallDirs)
install(DIRECTORY ${VANTPLEX_LINUX_RUNTIME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantplex/dat
  USE_SOURCE_PERMISSIONS)
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/vantplex/libs/icons)
