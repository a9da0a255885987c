# The code's folders are layers (README, Layout), and each is a static library
# that links only the layers below it: a file that calls into a layer above its
# own leaves an undefined reference in every program that links only its layer
# and those below (the session's tests, for one, link no interface).
#
# rv_add_layer(<target> [JUCE] BELOW <libraries>...)
# builds the .cpp files of the calling folder (globbed, so that a new file is
# picked up) into <target>, on the libraries of the layers below. A JUCE layer
# builds on JUCE's modules, compiled once for all of them (rv_juce), in
# batches (rv_unity_build) and with the JUCE headers parsed once for every
# layer (rv_juce_layer).
function(rv_add_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "JUCE" "" "BELOW")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${arg_BELOW})
  rv_configure_target(${target})
  rv_sanitized_library(${target})
  if(arg_JUCE)
    rv_juce_layer(${target})
  endif()
endfunction()

# The libraries of the JUCE layers, bottom up, as rv_juce_layer met them: the
# test programs that link one of them also parse the JUCE headers once.
set_property(GLOBAL PROPERTY RV_JUCE_LAYERS "")

# A layer's code as the plug-in's own is compiled: with JUCE's module headers
# and configuration (rv_juce), JUCE's recommended optimisation, and the
# plug-in's hidden symbols (only its entry points leave the VST3 module). The
# JUCE headers are precompiled once, for the first JUCE layer, and every other
# reuses them: the layers compile alike.
function(rv_juce_layer target)
  target_link_libraries(${target} PUBLIC rv_juce PRIVATE juce::juce_recommended_config_flags)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  rv_unity_build(${target})
  get_property(layers GLOBAL PROPERTY RV_JUCE_LAYERS)
  if(layers)
    list(GET layers 0 first)
    target_precompile_headers(${target} REUSE_FROM ${first})
  else()
    rv_juce_headers(${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY RV_JUCE_LAYERS ${target})
endfunction()

# Whether the target links a JUCE layer directly.
function(rv_links_juce_layer target out)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  get_property(layers GLOBAL PROPERTY RV_JUCE_LAYERS)
  set(found OFF)
  foreach(library IN LISTS libraries)
    if(library IN_LIST layers OR library STREQUAL "Tembrio" OR library STREQUAL "rv_ui_test_support")
      set(found ON)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
