# Helpers for targets whose sources are globbed (file(GLOB ... CONFIGURE_DEPENDS)).

# Makes a target's moc step notice added and removed sources. With Ninja, AUTOMOC runs
# again only when one of the files it read last time changes; a header added since then
# (a new Q_OBJECT class) is in none of them, so moc would not see it and the link would
# miss its meta-object. The sorted source list goes into a file that is rewritten only
# when the list changes, and the moc step depends on that file.
function(vantplex_watch_sources target)
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  list(JOIN sources "\n" text)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${text}\n" @ONLY)
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS "${list_file}")
endfunction()
