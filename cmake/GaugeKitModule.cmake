# Building a gauge module with the kit: a module file (.gau) from its
# sources and its resources (bitmaps, WAVE sounds, a version block), packed
# into the file's read-only .gauge_resources section, with nothing exported
# but the two entry records the host reads (Linkage and ImportTable).
#
#   gaugekit_add_module(<target>
#                       RESOURCES <manifest>
#                       SOURCES <files...>
#                       [OUTPUT_NAME <name>]           # <name>.gau; the target's name by default
#                       [RESOURCE_DEPENDS <files...>])  # beyond those the manifest names
#
# The manifest lists one resource a line, "TYPE ID FILE" with FILE relative
# to the manifest ("BITMAP 1 face.png", "WAVE 1 click.wav",
# "VERSION 1 version.ini"); # starts a comment. Bitmaps are PNG, pure black
# transparent. The module builds with the records and services headers and
# links the platform library (sound, resources); it is built without
# exceptions or run-time type information, as a module has no use for them.
#
# Used by the host's own build for its test modules, and installed with the
# kit, where GaugeKitConfig.cmake includes it.

set(GAUGEKIT_EXPORTS_MAP ${CMAKE_CURRENT_LIST_DIR}/gauge_exports.map)

# Writes an assembly file that includes PACK into the resource section and
# sets OUT_VAR to its path; objects built from it are rebuilt when PACK changes.
function(gaugekit_resource_asm out_var name pack)
  set(asm ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.S)
  file(WRITE ${asm}.in
    "/* Generated: the module's resource pack, in a read-only section of its own. */\n"
    "    .section .gauge_resources,\"a\",@progbits\n"
    "    .balign 16\n"
    "    .incbin \"${pack}\"\n"
    "    .section .note.GNU-stack,\"\",@progbits\n")
  configure_file(${asm}.in ${asm} COPYONLY)
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${pack})
  set(${out_var} ${asm} PARENT_SCOPE)
endfunction()

# The files a manifest names, for the pack to be made again when one changes.
function(gaugekit_manifest_files out_var manifest)
  get_filename_component(folder ${manifest} DIRECTORY)
  file(STRINGS ${manifest} lines)
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" fields "${line}")
    list(LENGTH fields count)
    if(count EQUAL 3)
      list(GET fields 2 file)
      list(APPEND files ${folder}/${file})
    endif()
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

function(gaugekit_add_module target)
  cmake_parse_arguments(GK "" "OUTPUT_NAME;RESOURCES" "SOURCES;RESOURCE_DEPENDS" ${ARGN})
  if(NOT GK_RESOURCES)
    message(FATAL_ERROR "gaugekit_add_module(${target}): RESOURCES <manifest> is required")
  endif()
  if(NOT GK_SOURCES)
    message(FATAL_ERROR "gaugekit_add_module(${target}): SOURCES <files...> is required")
  endif()
  if(NOT GK_OUTPUT_NAME)
    set(GK_OUTPUT_NAME ${target})
  endif()
  get_filename_component(manifest ${GK_RESOURCES} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
  gaugekit_manifest_files(named ${manifest})

  set(pack ${CMAKE_CURRENT_BINARY_DIR}/${target}.pack)
  add_custom_command(OUTPUT ${pack}
    COMMAND GaugeKit::respack -o ${pack} ${manifest}
    DEPENDS GaugeKit::respack ${manifest} ${named} ${GK_RESOURCE_DEPENDS}
    COMMENT "Packing ${GK_OUTPUT_NAME} resources")
  gaugekit_resource_asm(asm ${target} ${pack})

  add_library(${target} MODULE ${GK_SOURCES} ${asm})
  target_link_libraries(${target} PRIVATE GaugeKit::gauge_core GaugeKit::gaugeplatform)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
  target_link_options(${target} PRIVATE -Wl,--version-script=${GAUGEKIT_EXPORTS_MAP}
    -Wl,-soname,${GK_OUTPUT_NAME}.gau)
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".gau" OUTPUT_NAME ${GK_OUTPUT_NAME}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${GAUGEKIT_EXPORTS_MAP})
endfunction()
