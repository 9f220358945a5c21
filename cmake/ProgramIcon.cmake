# The program's icon, drawn once (packaging/linux/velmedit.svg) and rendered
# at build time: PNGs for Qt's resources (the title bar and task bar on every
# system) and the Linux desktop, and on Windows an .ico for both programs'
# resource files. Nothing rendered is committed.
#   velmedit_icon_pngs   the PNG files, one per size in VELMEDIT_ICON_SIZES
#   velmedit_icon_ico    the .ico (Windows only)
#   target velmedit_icons  builds them
set(VELMEDIT_ICON_SVG ${PROJECT_SOURCE_DIR}/packaging/linux/velmedit.svg)
# The sizes Windows uses for an .ico (256 as PNG inside it), and 128 for the
# Linux desktop.
set(VELMEDIT_ICON_SIZES 16 24 32 48 64 128 256)
set(VELMEDIT_ICON_DIR ${PROJECT_BINARY_DIR}/generated/icons)

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: it renders the program's icon "
                      "(Debian: librsvg2-bin, scripts/setup.sh installs it; MSYS2: mingw-w64-ucrt-x86_64-librsvg)")
endif()
set(velmedit_icon_pngs "")
foreach(size ${VELMEDIT_ICON_SIZES})
  set(png ${VELMEDIT_ICON_DIR}/velmedit-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMEDIT_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png} ${VELMEDIT_ICON_SVG}
    DEPENDS ${VELMEDIT_ICON_SVG}
    COMMENT "Rendering the icon at ${size} px" VERBATIM)
  list(APPEND velmedit_icon_pngs ${png})
endforeach()

set(velmedit_icon_ico "")
if(WIN32)
  find_program(ICOTOOL icotool)
  if(NOT ICOTOOL)
    message(FATAL_ERROR "icotool not found: it packs the program's .ico (Debian: icoutils, scripts/setup.sh installs it)")
  endif()
  set(velmedit_icon_ico ${VELMEDIT_ICON_DIR}/velmedit.ico)
  # 16 to 64 px as bitmaps with alpha, 256 px as PNG (how Windows stores its large icons).
  set(ico_args "")
  foreach(size 16 24 32 48 64)
    list(APPEND ico_args ${VELMEDIT_ICON_DIR}/velmedit-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${velmedit_icon_ico}
    COMMAND ${ICOTOOL} --create --output=${velmedit_icon_ico} ${ico_args} --raw=${VELMEDIT_ICON_DIR}/velmedit-256.png
    DEPENDS ${velmedit_icon_pngs}
    COMMENT "Packing velmedit.ico" VERBATIM)
endif()
add_custom_target(velmedit_icons DEPENDS ${velmedit_icon_pngs} ${velmedit_icon_ico})

# A Windows program's resources: the icon and the version information the
# file manager's properties show. NAME is the program (velmedit, velmedit-cli).
function(velmedit_windows_resources target description)
  if(NOT WIN32)
    return()
  endif()
  set(RC_NAME ${target})
  set(RC_DESCRIPTION ${description})
  set(RC_ICON ${velmedit_icon_ico})
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${velmedit_icon_ico})
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} velmedit_icons)
endfunction()
