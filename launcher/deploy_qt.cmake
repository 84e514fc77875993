# deploy_qt(<target> <folder>)
#
# Copies what a Windows Qt program loads into its folder after each build: the Qt libraries
# it links (Core, Gui, Widgets, Network), the windows platform plug-in in platforms\ and
# the native widget style in styles\.
function(deploy_qt target folder)
  set(commands "")
  foreach(module Core Gui Widgets Network)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt5::${module}> ${folder}/)
  endforeach()
  foreach(plugin IN ITEMS QWindowsIntegrationPlugin:platforms QWindowsVistaStylePlugin:styles)
    string(REPLACE ":" ";" parts ${plugin})
    list(GET parts 0 name)
    list(GET parts 1 kind)
    if(TARGET Qt5::${name})
      list(APPEND commands
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/${kind}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt5::${name}> ${folder}/${kind}/)
    elseif(kind STREQUAL "platforms")
      message(FATAL_ERROR "Qt has no windows platform plug-in (Qt5::${name})")
    endif()
  endforeach()
  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()
