# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows program of ours carries inside: the version Windows shows in
# its properties (data/windows/program.rc.in), optionally the icon, drawn at
# its fixed sizes from the SVG and packed by icotool, and qt.conf, which tells
# the static Qt where its translations are beside the program.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ICOTOOL icotool REQUIRED)

# vek_windows_resources(TARGET DESCRIPTION [ICON])
function(vek_windows_resources target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ICON" "" "")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_windows)
  set(VEK_RC_NAME ${target})
  set(VEK_RC_DESCRIPTION ${description})
  set(VEK_RC_ICON "")
  if(arg_ICON)
    set(svg ${PROJECT_SOURCE_DIR}/data/icons/io.github.vekfinder.VekFinder.svg)
    set(pngs)
    set(icotoolArgs)
    set(ico ${out}/${target}.ico)
    # The large size stays PNG inside the .ico; the small ones become bitmaps.
    foreach(size 16 24 32 48 64 128 256)
      set(png ${out}/${size}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
        DEPENDS ${svg} VERBATIM)
      list(APPEND pngs ${png})
      if(size EQUAL 256)
        list(APPEND icotoolArgs -r)
      endif()
      list(APPEND icotoolArgs ${png})
    endforeach()
    add_custom_command(OUTPUT ${ico}
      COMMAND ${ICOTOOL} -c -o ${ico} ${icotoolArgs}
      DEPENDS ${pngs} VERBATIM)
    set(VEK_RC_ICON "1 ICON \"${ico}\"")
  endif()
  set(rc ${out}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(arg_ICON)
    target_sources(${target} PRIVATE ${ico})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})
  endif()
  set_source_files_properties(${PROJECT_SOURCE_DIR}/data/windows/qt.conf PROPERTIES QT_RESOURCE_ALIAS qt.conf)
  qt_add_resources(${target} ${target}_qt_conf PREFIX /qt/etc FILES ${PROJECT_SOURCE_DIR}/data/windows/qt.conf)
endfunction()
