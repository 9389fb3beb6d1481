# The layers include one way: run by CTest as test_layers with -DSOURCE_DIR=src.
# Every include in src/ names its layer ("core/form/form.h"), so the rule is read
# from the include itself: a folder may include its own layer and the layers
# it stands on, nothing above. A wrong-way include fails this test with the
# file, the line and the rule it breaks.
#
#   core                   QtCore only: the core
#   ui                     the core
#   mediainfo              the core (QtCore: the library and the form's filling)
#   codes, web,            the core and ui; never app, nor one another
#   mediainfo_ui           (mediainfo_ui also its QtCore part, mediainfo)
#   network, spelling,     the core's interface (run-time modules)
#   keyring, frames, tags,
#   pdf, archive, torrent
#   imagefetch             the core and the codes window's interface it implements
#   captures               the core and ui (the screenshots window and command)
#   services               the core and ui (the lookup and upload windows)
#   app                    every layer

cmake_minimum_required(VERSION 3.25)

set(allowed_core core)
set(allowed_ui core ui)
set(allowed_mediainfo core mediainfo)
set(allowed_codes core ui codes)
set(allowed_web core ui web)
set(allowed_mediainfo_ui core ui mediainfo mediainfo_ui)
set(allowed_network core network)
set(allowed_spelling core spelling)
set(allowed_keyring core keyring)
set(allowed_frames core frames)
set(allowed_tags core tags)
set(allowed_pdf core pdf)
set(allowed_archive core archive)
set(allowed_torrent core torrent)
set(allowed_imagefetch core codes imagefetch)
set(allowed_captures core ui captures)
set(allowed_services core ui services)
set(allowed_app core ui codes web mediainfo mediainfo_ui services captures app)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(broken "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" layer ${source})
  if(NOT DEFINED allowed_${layer})
    list(APPEND broken "${source}: folder ${layer} is no known layer; add its rule to tests/layers.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    if(included MATCHES "\\.moc$")
      continue()
    endif()
    if(NOT included MATCHES "/")
      list(APPEND broken "${source}: \"${included}\" names no layer")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target ${included})
    if(NOT target IN_LIST allowed_${layer})
      list(JOIN allowed_${layer} ", " below)
      list(APPEND broken "${source}: ${layer} may not include \"${included}\" (it stands on: ${below})")
    endif()
  endforeach()
endforeach()

list(LENGTH sources checked)
if(broken)
  list(JOIN broken "\n" report)
  message(FATAL_ERROR "wrong-way includes:\n${report}")
endif()
message(STATUS "${checked} files include one way")
