# The layers depend one way: program -> forms -> app -> binding -> snmp ->
# engine, and ui -> base. The libraries below the GUI must never reach Qt
# Widgets or Qt Gui, neither by linking nor by including; configuring fails
# when they do.

# Every library a target reaches through its link dependencies.
function(lmr_reached_libraries target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(deps "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(d ${t} LINK_LIBRARIES)
      if(d)
        list(APPEND deps ${d})
      endif()
    endif()
    get_target_property(d ${t} INTERFACE_LINK_LIBRARIES)
    if(d)
      list(APPEND deps ${d})
    endif()
    foreach(dep ${deps})
      # Generator expressions such as $<LINK_ONLY:x> name x.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
      if(TARGET ${dep})
        get_target_property(aliased ${dep} ALIASED_TARGET)
        if(aliased)
          set(dep ${aliased})
        endif()
      endif()
      list(APPEND todo ${dep})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# lmr_check_layer(TARGET t DIRS d... FORBID_LIBS l... FORBID_INCLUDES regex
#                 [EXCEPT regex]) -- EXCEPT: relative paths that may
function(lmr_check_layer)
  cmake_parse_arguments(C "" "TARGET;FORBID_INCLUDES;EXCEPT" "DIRS;FORBID_LIBS" ${ARGN})
  if(C_TARGET AND TARGET ${C_TARGET})
    lmr_reached_libraries(${C_TARGET} reached)
    foreach(lib ${C_FORBID_LIBS})
      if(TARGET ${lib})
        get_target_property(aliased ${lib} ALIASED_TARGET)
        if(aliased)
          set(lib ${aliased})
        endif()
      endif()
      if(lib IN_LIST reached)
        message(FATAL_ERROR "${C_TARGET} links ${lib}, which its layer must not reach")
      endif()
    endforeach()
  endif()
  foreach(dir ${C_DIRS})
    file(GLOB_RECURSE files ${PROJECT_SOURCE_DIR}/${dir}/*.h ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(f ${files})
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      if(C_EXCEPT AND rel MATCHES "${C_EXCEPT}")
        continue()
      endif()
      file(STRINGS ${f} hits REGEX "${C_FORBID_INCLUDES}")
      if(hits)
        list(GET hits 0 first)
        message(FATAL_ERROR "${rel} includes what its layer must not: ${first}")
      endif()
    endforeach()
  endforeach()
endfunction()

set(lmr_gui_libs lmr_ui lmr_binding Qt6::Widgets Qt6::Gui)
set(lmr_gui_includes "^[ \t]*#[ \t]*include[ \t]*[<\"](ui/|binding/|forms/|app/|QtWidgets|QtGui|QWidget|QApplication|QGuiApplication)")
lmr_check_layer(TARGET lmr_base DIRS base FORBID_LIBS ${lmr_gui_libs} lmr_snmp
                FORBID_INCLUDES "${lmr_gui_includes}")
lmr_check_layer(TARGET lmr_os DIRS os FORBID_LIBS ${lmr_gui_libs} lmr_snmp lmr_base
                FORBID_INCLUDES "${lmr_gui_includes}")
lmr_check_layer(TARGET lmr_snmp DIRS snmp FORBID_LIBS ${lmr_gui_libs}
                FORBID_INCLUDES "${lmr_gui_includes}")
lmr_check_layer(TARGET lmr_tftp DIRS tftp FORBID_LIBS ${lmr_gui_libs} lmr_snmp
                FORBID_INCLUDES "${lmr_gui_includes}")
lmr_check_layer(TARGET lmr_mib DIRS mib FORBID_LIBS ${lmr_gui_libs}
                FORBID_INCLUDES "${lmr_gui_includes}")
# The main window serves the forms and knows none of them; the forms know
# nothing of the program entry above them. Only program/ lists the forms.
lmr_check_layer(TARGET lmr_app DIRS app FORBID_LIBS lmr_forms_wireless lmr_forms_admin lmr_program
                FORBID_INCLUDES "^[ \t]*#[ \t]*include[ \t]*[<\"](forms|program)/")
lmr_check_layer(TARGET lmr_forms_wireless DIRS forms/wireless FORBID_LIBS lmr_program
                FORBID_INCLUDES "^[ \t]*#[ \t]*include[ \t]*[<\"]program/")
lmr_check_layer(TARGET lmr_forms_admin DIRS forms/admin FORBID_LIBS lmr_program
                FORBID_INCLUDES "^[ \t]*#[ \t]*include[ \t]*[<\"]program/")
