# The layers from text/ up, the plug-in, the standalone program and every test
# or benchmark of their code build on JUCE (Debian's juce-modules-source).
option(RV_BUILD_PLUGIN "Build the layers on JUCE, the plug-in, the standalone program and their tests" ON)

if(RV_BUILD_PLUGIN)
  # The libraries end up inside the VST3 module, a shared object.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  find_package(JUCE CONFIG REQUIRED)
  # Debian's JUCE uses the system's zlib, libpng and libjpeg instead of its own copies.
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
endif()

# What every JUCE-built target of Tembrio compiles with. Public, so that code
# including JUCE headers sees the same module configuration as the library.
#  - no web browser, curl, FLAC or Ogg Vorbis: Tembrio plays no audio files and
#    opens no web pages, and they would pull in large libraries;
#  - no VST2 replacement and no MIDI controllers emulated as parameters: the
#    host would otherwise see 2080 controller parameters, and Tembrio has none;
#  - no splash screen: Tembrio is GPL-3.0-or-later.
function(rv_juce_options target visibility)
  target_compile_definitions(${target} ${visibility}
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    # JUCE's modules give their own code DEBUG in Debug builds; code that
    # includes JUCE headers from outside must see it too, or a JUCE class with
    # a leak detector has another size there than in the library.
    $<$<CONFIG:Debug>:DEBUG=1>
    $<$<CONFIG:Debug>:_DEBUG=1>)
  target_link_libraries(${target} ${visibility} ZLIB::ZLIB PNG::PNG JPEG::JPEG)
  # JUCE's own code is not held to our warning flags.
  target_include_directories(${target} SYSTEM ${visibility} ${JUCE_MODULES_DIR})
endfunction()

# JUCE's modules, compiled once into a library of their own that every layer
# from text/ up links: the module headers and configuration are its usage
# requirements, and its objects are linked where a program needs them (never
# its sources, which would compile JUCE again in every target). Its units read
# the plug-in's name and formats (the name the JACK client and the
# accessibility tree give, whether the standalone window shows a splash): they
# are compiled with the definitions juce_add_plugin gives the plug-in's own
# code, as JUCE would compile them into the plug-in.
function(rv_add_juce_library target)
  add_library(${target} STATIC)
  target_link_libraries(${target} PRIVATE juce::juce_audio_utils juce::juce_recommended_config_flags)
  target_compile_definitions(${target}
    PUBLIC $<TARGET_PROPERTY:juce::juce_audio_utils,INTERFACE_COMPILE_DEFINITIONS>
    PRIVATE $<TARGET_PROPERTY:Tembrio,COMPILE_DEFINITIONS>)
  target_include_directories(${target} SYSTEM PUBLIC
    $<TARGET_PROPERTY:juce::juce_audio_utils,INTERFACE_INCLUDE_DIRECTORIES>)
  rv_juce_options(${target} PUBLIC)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  rv_configure_target(${target} JUCE_CODE)
  rv_juce_units(${target})
endfunction()

# A target that uses the plug-in's code (Tembrio, a static library) the way
# the plug-in wrappers do: the same module headers and configuration.
function(rv_link_plugin_code target)
  target_link_libraries(${target} PRIVATE Tembrio)
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Tembrio,INCLUDE_DIRECTORIES>)
  rv_configure_target(${target})
endfunction()

# The JUCE headers that the layers' code, their tests and the benchmarks
# include (the audio processors bring the GUI, events, core and audio basics),
# parsed once per target instead of once per file.
function(rv_juce_headers target)
  target_precompile_headers(${target} PRIVATE <juce_audio_processors/juce_audio_processors.h>)
endfunction()

# A build folder of the same sources whose JUCE library (rv_juce) and plug-in
# library already hold JUCE's module units, compiled as this build may link
# them: this build links those objects instead of compiling its own. The test
# command's sanitizer build takes them from the release build it has just made
# (see rv_juce_units). Both must configure JUCE alike: neither may be a Debug
# build.
set(RV_JUCE_UNITS_FROM "" CACHE PATH "A build folder whose JUCE module objects this build links")

# JUCE's module units (rv_juce's, and the plug-in client's helpers that
# juce_add_plugin compiles into the plug-in library) get none of our
# precompiled headers (each unit sets up its module before including it).
# In the sanitizer build they are optimised and not instrumented: our code is
# instrumented in full, and the sanitizers' run-time still checks every heap
# block JUCE allocates or frees and every memcpy, memset or string call it
# makes, so a fault of ours that JUCE carries out is still caught; JUCE's
# painting code, instrumented and unoptimised, would only make every interface
# test several times slower. As they then differ from the release build's
# units only in their optimisation, the test command's sanitizer build links
# the release build's objects (RV_JUCE_UNITS_FROM) rather than compile JUCE
# again. The ThreadSanitizer build keeps JUCE instrumented: a race is only
# seen where both sides are, and an inline function of the standard library
# that JUCE's objects also hold could otherwise be linked in uninstrumented,
# hiding the hand-off of a shared pointer and reporting a race that is none.
function(rv_juce_units target)
  file(GLOB units ${JUCE_MODULES_DIR}/*/*.cpp)
  set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
    SKIP_UNITY_BUILD_INCLUSION ON)
  # JUCE's warnings are JUCE's to mend (see cmake/Warnings.cmake).
  set(options -w)
  if(RV_SANITIZE)
    list(APPEND options -fno-sanitize=all -O1 -g0)
  endif()
  set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
  if(RV_JUCE_UNITS_FROM)
    rv_juce_units_from(${target} ${RV_JUCE_UNITS_FROM})
  endif()
endfunction()

# Where the build folder given holds the object of a JUCE unit that the target
# compiles: beside the target's folder, under the unit's absolute path, where
# ninja writes it.
function(rv_juce_object out target unit folder)
  get_target_property(targetFolder ${target} BINARY_DIR)
  file(RELATIVE_PATH targetFolder ${CMAKE_BINARY_DIR} ${targetFolder})
  set(${out} ${folder}/${targetFolder}/CMakeFiles/${target}.dir${unit}.o PARENT_SCOPE)
endfunction()

# Links the given build folder's objects of the target's JUCE units in place
# of compiling the units.
function(rv_juce_units_from target folder)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    message(FATAL_ERROR "A Debug build configures JUCE otherwise than the build in ${folder}: "
      "it cannot link that build's JUCE objects")
  endif()
  file(GLOB units ${JUCE_MODULES_DIR}/*/*.cpp)
  set(objects)
  foreach(unit IN LISTS units)
    rv_juce_object(object ${target} ${unit} ${folder})
    if(EXISTS ${object})
      set_source_files_properties(${unit} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      list(APPEND objects ${object})
    endif()
  endforeach()
  if(NOT objects)
    message(FATAL_ERROR "No JUCE objects of ${target} in ${folder}: build it first")
  endif()
  target_sources(${target} PRIVATE ${objects})
endfunction()
