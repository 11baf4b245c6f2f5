cmake_minimum_required(VERSION 3.25)
# Fails when a file under SOURCE_DIR includes a folder its own folder may not use. The features may use each
# other (their Parts call each other both ways); everything else is one way down:
#   platform < foundation < api < widgets < screens < features < frame (the app shell) < app
# vtrexpress and halyard depend on the platform alone.
set(base platform)
set(allowed_foundation ${base} foundation)
set(allowed_api ${allowed_foundation} api)
set(allowed_vtrexpress ${base} vtrexpress)
set(allowed_halyard ${base} halyard)
set(lower ${allowed_api} vtrexpress halyard)
set(allowed_widgets ${lower} widgets)
set(allowed_screens ${allowed_widgets} screens)
set(features account media homeschool homework classspace chat contacts circles attendance profile courseshop
    city doclibrary appcentre campaigns)
set(allowed_feature ${allowed_screens} ${features})
set(allowed_frame ${allowed_feature} frame)

# The app shell reaches a feature only through its entry interface: the feature's *ScreenEntry.h, or one of
# these interface headers.
set(frame_feature_interfaces
    account/LoggedInContainer.h    # the side menu is the container the login screen hands the session to
    appcentre/HotAppsDatasource.h  # the home tabs fill the hot-apps strip
    appcentre/HotAppsDelegate.h    # the home tabs answer the hot-apps strip's taps
    campaigns/MainEventDelegate.h)  # the home tabs prompt the running operator events

set(faults "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(folder IN_LIST features)
    set(allowed ${allowed_feature})
  elseif(DEFINED allowed_${folder})
    set(allowed ${allowed_${folder}})
  else()
    continue()  # the platform's own folders and the executable
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"/]+)/.*" "\\1" used "${line}")
    if(NOT used IN_LIST allowed)
      string(APPEND faults "\n  ${source}: ${line}")
    elseif(folder STREQUAL "frame" AND used IN_LIST features)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "ScreenEntry\\.h$" AND NOT header IN_LIST frame_feature_interfaces)
        string(APPEND faults "\n  ${source}: ${line} (the shell includes only a feature's entry interface)")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that run against the folders' order:${faults}")
endif()
