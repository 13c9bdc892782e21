# The HTML demo player (html-player/) packed into the template archive that the HTML demo
# export unpacks: "dat/htmlTemplate.dat" beside the program (bin/dat in the build folder,
# share/vantplex/dat when installed).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE VANTPLEX_HTML_PLAYER_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/html-player/*)
set(VANTPLEX_HTML_TEMPLATE ${PROJECT_BINARY_DIR}/bin/dat/htmlTemplate.dat)
add_custom_command(OUTPUT ${VANTPLEX_HTML_TEMPLATE}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/pack_html_template.py
    ${PROJECT_SOURCE_DIR}/html-player ${VANTPLEX_HTML_TEMPLATE}
  DEPENDS ${VANTPLEX_HTML_PLAYER_FILES} ${PROJECT_SOURCE_DIR}/tools/pack_html_template.py
  COMMENT "Packing the HTML demo player into dat/htmlTemplate.dat"
  VERBATIM)
add_custom_target(vantplex_html_template ALL DEPENDS ${VANTPLEX_HTML_TEMPLATE})
add_dependencies(vantplex vantplex_html_template)
install(FILES ${VANTPLEX_HTML_TEMPLATE} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantplex/dat)
