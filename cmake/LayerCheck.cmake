# The folders of src/ and what each may include, lowest first. A folder
# includes its own headers and those of the folders listed for it, which all
# lie below it, so no arrow points up and none closes a circle.
#   cmake -DSRC=<src folder> -P LayerCheck.cmake
# fails, naming every include against the order.

cmake_minimum_required(VERSION 3.25)

set(CORE base json text save names report batch portraits/core installdir/core cards/core)

set(allow_base "")
# JSON from outside, read with the limits each format gives.
set(allow_json "")
set(allow_text base)
set(allow_save base text)
# The names of persons read their fields from the image and through the codec.
set(allow_names base text save)
# Portraits written together with a save: the save's own writer and backups.
set(allow_portraits/core base text save)
set(allow_installdir/core base text)
set(allow_report base text names save)
set(allow_batch base json text names save report)
# Officer cards: a person's own values, read and written through the catalogue and the names.
set(allow_cards/core base json text names save portraits/core)
# Which Chinese the programs speak (Qt Core; its header is plain C++).
set(allow_lang ${CORE})
set(allow_pictures ${CORE})
set(allow_cli ${CORE} lang pictures)
set(allow_widgets ${CORE} lang)
set(allow_portraits ${CORE} lang pictures widgets)
set(allow_installdir ${CORE} lang widgets)
set(allow_about ${CORE} lang widgets)
set(allow_picker ${CORE} lang pictures widgets portraits)
set(allow_document ${CORE} lang widgets portraits)
set(allow_cards ${CORE} lang pictures widgets portraits picker document)
set(allow_pages ${CORE} lang pictures widgets portraits picker document cards)
set(allow_app ${CORE} lang pictures widgets portraits installdir about picker document cards pages)
set(ORDER base json text save names portraits/core installdir/core report batch cards/core lang pictures cli widgets
          portraits installdir about picker document cards pages app)

# Plain C++ folders: no Qt header either.
set(QT_FREE ${CORE} cli)

if(NOT SRC)
  message(FATAL_ERROR "LayerCheck: give -DSRC=<src folder>")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# The folder a path inside src/ belongs to: its first part, with the Qt-free
# `core` below a folder counted apart.
function(folder_of rel out)
  string(REGEX MATCH "^([^/]+)/core/" m "${rel}")
  if(m)
    set(${out} "${CMAKE_MATCH_1}/core" PARENT_SCOPE)
    return()
  endif()
  string(REGEX MATCH "^([^/]+)/" m "${rel}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# The order itself: every folder allowed lies earlier in ORDER.
set(faults "")
set(seen "")
foreach(f ${ORDER})
  foreach(a ${allow_${f}})
    if(NOT a IN_LIST seen)
      string(APPEND faults "  ${f} may include ${a}, which is not below it\n")
    endif()
  endforeach()
  list(APPEND seen ${f})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "LayerCheck: no sources under ${SRC}")
endif()
foreach(rel ${sources})
  folder_of("${rel}" from)
  if(NOT from)
    continue()
  endif()
  if(NOT from IN_LIST ORDER)
    string(APPEND faults "  ${rel}: folder ${from} has no place in the order\n")
    continue()
  endif()
  file(STRINGS ${SRC}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${CMAKE_MATCH_1}")
      folder_of("${inc}" to)
      if(NOT to OR to STREQUAL from)
        continue()
      endif()
      if(NOT to IN_LIST allow_${from})
        string(APPEND faults "  ${rel} includes ${inc}: ${from} may not include ${to}\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)" AND from IN_LIST QT_FREE)
      string(APPEND faults "  ${rel} includes <${CMAKE_MATCH_1}>: ${from} is plain C++\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the order of the folders:\n${faults}")
endif()
list(LENGTH sources n)
message(STATUS "Includes follow the order of the folders (${n} files)")
