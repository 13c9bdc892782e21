# What `cmake --install` puts under the prefix (scripts/install.sh uses ~/.local): the
# program, its desktop entry, the project file type "*.vx" and the icons of both.
include(GNUInstallDirs)

set(VANTPLEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)

install(TARGETS vantplex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VANTPLEX_PACKAGING_DIR}/vantplex-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME vantplex.xml)
install(FILES ${PROJECT_SOURCE_DIR}/resources/app/vantplex.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VANTPLEX_PACKAGING_DIR}/application-x-vantplex-project.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)

# The desktop entry names the installed program by its full path, so that it starts from
# the desktop even when the prefix's bin folder is not on the PATH; the path is known only
# when installing (the prefix may be given then).
string(CONFIGURE [[
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  set(program "${prefix}/@CMAKE_INSTALL_BINDIR@/vantplex")
  if(program MATCHES "[\"`$\\\\\n\r]")
    message(FATAL_ERROR "The install prefix must not contain \", `, $, \\ or a line break: ${prefix}")
  endif()
  # A literal "%" of the path is written "%%" in Exec, where "%" starts a field code.
  string(REPLACE "%" "%%" exec_program "${program}")
  set(VANTPLEX_EXEC "\"${exec_program}\"")
  set(VANTPLEX_TRY_EXEC "${program}")
  configure_file("@VANTPLEX_PACKAGING_DIR@/vantplex.desktop.in" "@PROJECT_BINARY_DIR@/vantplex.desktop" @ONLY)
  file(INSTALL "@PROJECT_BINARY_DIR@/vantplex.desktop"
    DESTINATION "$ENV{DESTDIR}${prefix}/@CMAKE_INSTALL_DATADIR@/applications")
]] VANTPLEX_INSTALL_DESKTOP_CODE @ONLY)
install(CODE "${VANTPLEX_INSTALL_DESKTOP_CODE}")
