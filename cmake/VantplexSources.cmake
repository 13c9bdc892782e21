# Helpers for targets whose sources are globbed (file(GLOB ... CONFIGURE_DEPENDS)).

# Makes a target's moc step notice added and removed sources. With Ninja, AUTOMOC runs
# again only when a file it read last time changes; a header added since then (a new
# Q_OBJECT class) is none of them, so moc would not see it and the link would miss its
# meta-object. The glob check re-runs CMake when the source list changes; this then
# compares the list with the one kept from the last run and, when it differs, removes
# the moc step's stamp, so that step (and only it) runs again in the same build.
function(vantplex_watch_sources target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  list(JOIN sources "\n" text)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_sources.txt")
  set(previous "")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" previous)
  endif()
  if(NOT previous STREQUAL text)
    file(WRITE "${list_file}" "${text}")
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
      set(autogen_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen")
    endif()
    file(REMOVE "${autogen_dir}/timestamp")
  endif()
endfunction()
