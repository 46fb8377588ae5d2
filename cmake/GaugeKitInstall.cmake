# The kit as installed, and its Debian package. `cmake --install build
# --prefix P` puts under P: gaugehost, the platform library and its audio
# part, the two modules (in the modules folder gaugehost looks in), the
# records headers, respack and the CMake function that builds a module, and
# a package config for find_package(GaugeKit). `cpack -G DEB` in the build
# folder packages the same for /usr.
include(CMakePackageConfigHelpers)

set(GAUGEKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/GaugeKit)
set(GAUGEKIT_TOOLS_DIR ${CMAKE_INSTALL_LIBEXECDIR}/gaugekit)
set(GAUGEKIT_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/gaugehost)

# Installed programs and modules find the libraries by their own place, so
# the kit works wherever it is installed.
function(gaugekit_install_rpath target from)
  file(RELATIVE_PATH to_libraries /prefix/${from} /prefix/${CMAKE_INSTALL_LIBDIR})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${to_libraries}")
endfunction()
gaugekit_install_rpath(gaugehost ${CMAKE_INSTALL_BINDIR})
gaugekit_install_rpath(respack ${GAUGEKIT_TOOLS_DIR})
gaugekit_install_rpath(Tervalin ${GAUGEHOST_MODULES_DIR})
gaugekit_install_rpath(Skyra_HUD_R ${GAUGEHOST_MODULES_DIR})

install(TARGETS gaugehost EXPORT GaugeKitTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS respack EXPORT GaugeKitTargets RUNTIME DESTINATION ${GAUGEKIT_TOOLS_DIR})
install(TARGETS gaugeplatform EXPORT GaugeKitTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS gauge_core EXPORT GaugeKitTargets)
install(TARGETS gaugeaudio_sdl LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS Tervalin Skyra_HUD_R LIBRARY DESTINATION ${GAUGEHOST_MODULES_DIR})
install(FILES
  gauge_core/gauge.h
  gauge_core/records.h
  gauge_core/services.h
  gauge_core/module_entry.h
  gauge_core/host_numbers.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gaugekit)
install(FILES
  platform/include/gauge_platform/platform.h
  platform/include/gauge_platform/audio.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/gaugekit/gauge_platform)

install(EXPORT GaugeKitTargets NAMESPACE GaugeKit:: DESTINATION ${GAUGEKIT_CMAKE_DIR})
configure_package_config_file(cmake/GaugeKitConfig.cmake.in ${CMAKE_BINARY_DIR}/GaugeKitConfig.cmake
  INSTALL_DESTINATION ${GAUGEKIT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/GaugeKitConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_BINARY_DIR}/GaugeKitConfig.cmake
  ${CMAKE_BINARY_DIR}/GaugeKitConfigVersion.cmake
  cmake/GaugeKitModule.cmake
  cmake/gauge_exports.map
  DESTINATION ${GAUGEKIT_CMAKE_DIR})

install(FILES README.md docs/writing-gauges.md DESTINATION ${GAUGEKIT_DOC_DIR})
# The protocol file FlightGear sends with, where gaugehost --flightgear
# finds it by default.
install(FILES examples/flightgear/gaugehost.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/gaugehost/flightgear)
install(DIRECTORY examples/my_first_gauge DESTINATION ${GAUGEKIT_DOC_DIR}/examples)

set(CPACK_PACKAGE_NAME gaugehost)
set(CPACK_PACKAGE_VENDOR "Tervalin instruments")
set(CPACK_PACKAGE_CONTACT "Tervalin instruments <gaugehost@tervalin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flight-simulator gauge host and kit for gauge developers")
set(CPACK_PACKAGE_DESCRIPTION
  "gaugehost loads flight-simulator gauge modules, feeds their gauges variables, draws them, plays their \
sounds and takes clicks; validate --stress drives every gauge hard in a process of its own. With the \
Tervalin and Skyra_HUD_R modules, the records headers and the CMake package GaugeKit, which builds a \
module of one's own with one call.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# Libraries by dpkg-shlibdeps; the fonts the head-up display's text is
# drawn in, by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-liberation")
# What building a module of one's own takes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cmake (>= 3.25), g++, ninja-build | make")
include(CPack)
