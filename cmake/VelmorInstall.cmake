# How the project's libraries, headers and programs are installed and packed.
#
# Included before the subdirectories; they call:
#   velmor_install_library(<target> [HEADERS <dir>])
#       a library of the package: C++20 carried to its users, hidden symbols,
#       ABI version, run path; installed with the export set (shared object in
#       Runtime, archive and link name in Development) and the headers of
#       <dir> under include/velmor (Development).
#   velmor_install_program(<target> DESTINATION <dir> COMPONENT <component>)
#       an executable or plugin that links the libraries: installed with a run
#       path that finds them relative to <dir>.
#   velmor_pkg_config(<name> DESCRIPTION <text> LIBS <-l...> [REQUIRES <module>...]
#                     [REQUIRES_PRIVATE <module>...])
#       a pkg-config file <name>.pc in lib/pkgconfig (Development).
# The top level calls velmor_install_package() at the end: the CMake package,
# the pkg-config files and the Debian packages (CPack).
include(CMakePackageConfigHelpers)

# The libraries' ABI: SOVERSION is raised whenever a change breaks programs
# built against an earlier version.
set(VELMOR_ABI_VERSION 1.0.0)
set(VELMOR_SOVERSION 1)
# Headers go to include/velmor; users' include path points there, so that
# #include "Unt_velmorgauge.h" and #include "vcl/controls.h" work as in the tree.
set(VELMOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmor)
set(VELMOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorGauge)

# The run path, relative to $ORIGIN, from an installed file in <destination>
# to the libraries' directory.
function(velmor_origin_rpath out destination)
  file(RELATIVE_PATH rel "/${destination}" "/${CMAKE_INSTALL_LIBDIR}")
  if(rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()

function(velmor_install_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADERS" "")
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${VELMOR_ABI_VERSION}
    SOVERSION ${VELMOR_SOVERSION})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    velmor_origin_rpath(rpath ${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  endif()
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${VELMOR_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${target} EXPORT VelmorGaugeTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  if(arg_HEADERS)
    install(DIRECTORY ${arg_HEADERS}/ DESTINATION ${VELMOR_INSTALL_INCLUDEDIR} COMPONENT Development
      FILES_MATCHING PATTERN "*.h")
  endif()
endfunction()

function(velmor_install_program target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION;COMPONENT" "")
  if(BUILD_SHARED_LIBS)
    velmor_origin_rpath(rpath ${arg_DESTINATION})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  endif()
  install(TARGETS ${target}
    RUNTIME DESTINATION ${arg_DESTINATION} COMPONENT ${arg_COMPONENT}
    LIBRARY DESTINATION ${arg_DESTINATION} COMPONENT ${arg_COMPONENT})
endfunction()

# pkg-config files are written at install time, so that their prefix is the
# one installed into (cmake --install --prefix, or /usr inside a package).
set_property(GLOBAL PROPERTY VELMOR_PKG_CONFIG_FILES "")
function(velmor_pkg_config name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "LIBS;REQUIRES;REQUIRES_PRIVATE")
  list(JOIN arg_REQUIRES " " requires)
  list(JOIN arg_REQUIRES_PRIVATE " " requires_private)
  list(JOIN arg_LIBS " " libs)
  # Kept with @prefix@ unresolved until the install step.
  set(prefix "@prefix@")
  set(template ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc.in)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velmor.pc.in ${template} @ONLY)
  install(CODE "
    set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${template}\" \"${PROJECT_BINARY_DIR}/pkgconfig/install/${name}.pc\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
      TYPE FILE FILES \"${PROJECT_BINARY_DIR}/pkgconfig/install/${name}.pc\")"
    COMPONENT Development)
endfunction()

function(velmor_install_package)
  # The CMake package: find_package(VelmorGauge) gives the Velmor:: targets.
  install(EXPORT VelmorGaugeTargets NAMESPACE Velmor:: DESTINATION ${VELMOR_CMAKE_DIR}
    COMPONENT Development)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VelmorGaugeConfig.cmake.in
    ${PROJECT_BINARY_DIR}/VelmorGaugeConfig.cmake INSTALL_DESTINATION ${VELMOR_CMAKE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmorGaugeConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/VelmorGaugeConfig.cmake
    ${PROJECT_BINARY_DIR}/VelmorGaugeConfigVersion.cmake DESTINATION ${VELMOR_CMAKE_DIR}
    COMPONENT Development)
endfunction()
