# How the project's libraries, headers and programs are installed and packed.
#
# Included before the subdirectories; they call:
#   velmor_install_library(<target> [HEADERS <dir>])
#       a library of the package: C++20 carried to its users, hidden symbols,
#       ABI version, run path; installed with the export set (shared object in
#       Runtime, archive and link name in Development) and the headers of
#       <dir> under include/velmor (Development). The target velmor_libraries
#       builds them all.
#   velmor_install_program(<target> DESTINATION <dir> COMPONENT <component>)
#       an executable or plugin (a MODULE library: no soname) that links the
#       libraries: installed with a run path that finds them relative to <dir>.
# Install components, one Debian package each: Runtime (the shared
# libraries), Qml (the QML module), Designer (the Qt Designer plugin),
# Development, Demo and Doc (the API reference).
#
# Run paths: installed under a prefix of its own (cmake --install --prefix
# DIR), every binary finds the project's libraries through $ORIGIN, so that
# the tree can be moved. Installed under /usr (the Debian packages), the
# libraries lie where the dynamic loader looks by itself, and the installed
# files carry no run path at all (Debian's policy).
#   velmor_pkg_config(<file name> NAME <name> DESCRIPTION <text> LIBS <-l...>
#                     [CFLAGS <flag>...] [REQUIRES <module>...]
#                     [REQUIRES_PRIVATE <module>...])
#       a pkg-config file <name>.pc in lib/pkgconfig (Development).
# The top level calls velmor_install_package() at the end: the CMake package,
# the pkg-config files and the Debian packages (CPack).
include(CMakePackageConfigHelpers)

# The libraries' ABI: SOVERSION is raised whenever a change breaks programs
# built against an earlier version.
# Raised to 2 for the Qt face's reworked classes (out-of-line members, private
# pointers, scoped enums) and the control's scale model.
set(VELMOR_ABI_VERSION 2.0.0)
set(VELMOR_SOVERSION 2)
# Headers go to include/velmor; users' include path points there, so that
# #include "Unt_velmorgauge.h" and #include "vcl/controls.h" work as in the tree.
set(VELMOR_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/velmor)
set(VELMOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VelmorGauge)

# The run path, relative to $ORIGIN, from an installed file in <destination>
# (relative to the prefix, or absolute) to the libraries' directory.
function(velmor_origin_rpath out destination)
  if(IS_ABSOLUTE "${destination}")
    file(RELATIVE_PATH rel "${destination}" "${CMAKE_INSTALL_FULL_LIBDIR}")
  else()
    file(RELATIVE_PATH rel "/${destination}" "/${CMAKE_INSTALL_LIBDIR}")
  endif()
  if(rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${rel}" PARENT_SCOPE)
  endif()
endfunction()

# Builds every library of the package and nothing else.
add_custom_target(velmor_libraries)

# The install prefixes whose library folder the dynamic loader searches by
# itself: there the installed binaries lose their run path.
set(VELMOR_SYSTEM_PREFIXES /usr CACHE STRING
  "Install prefixes where the installed libraries and programs carry no run path")

# After <target> is installed into <destination> (relative to the prefix, or
# absolute) as part of <component>: its run path is removed when the prefix
# is one of VELMOR_SYSTEM_PREFIXES.
function(velmor_drop_rpath_on_system_prefix target destination component)
  if(IS_ABSOLUTE "${destination}")
    set(file "\$ENV{DESTDIR}${destination}/$<TARGET_FILE_NAME:${target}>")
  else()
    set(file "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  endif()
  install(CODE "
    string(REGEX REPLACE \"(.)/+\$\" \"\\\\1\" velmor_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    set(velmor_system_prefixes \"${VELMOR_SYSTEM_PREFIXES}\")
    list(FIND velmor_system_prefixes \"\${velmor_prefix}\" velmor_system_prefix)
    if(NOT velmor_system_prefix EQUAL -1)
      file(RPATH_REMOVE FILE \"${file}\")
    endif()" COMPONENT ${component})
endfunction()

function(velmor_install_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADERS" "")
  add_dependencies(velmor_libraries ${target})
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${VELMOR_ABI_VERSION}
    SOVERSION ${VELMOR_SOVERSION})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    get_target_property(dir ${target} BINARY_DIR)
    set_property(GLOBAL APPEND PROPERTY VELMOR_LIBRARY_DIRS ${dir})
    velmor_origin_rpath(rpath ${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  endif()
  target_include_directories(${target} PUBLIC $<INSTALL_INTERFACE:${VELMOR_INSTALL_INCLUDEDIR}>)
  install(TARGETS ${target} EXPORT VelmorGaugeTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  if(type STREQUAL "SHARED_LIBRARY")
    velmor_drop_rpath_on_system_prefix(${target} ${CMAKE_INSTALL_LIBDIR} Runtime)
    set_property(GLOBAL APPEND PROPERTY VELMOR_SHARED_LIBRARIES ${target})
  endif()
  if(arg_HEADERS)
    install(DIRECTORY ${arg_HEADERS}/ DESTINATION ${VELMOR_INSTALL_INCLUDEDIR} COMPONENT Development
      FILES_MATCHING PATTERN "*.h")
  endif()
endfunction()

# A Qt-facing library: velmor_NAME and its alias Velmor::NAME, moc on, the
# public headers in the folder's include/velmor (users include
# "velmor/HEADER.h": the include directory's parent is on the path too),
# installed into the package with its headers, linked publicly to LINK.
#   velmor_qt_library(NAME SOURCES files... LINK targets...)
function(velmor_qt_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINK")
  set(target velmor_${name})
  add_library(${target} ${arg_SOURCES})
  add_library(Velmor::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES AUTOMOC ON EXPORT_NAME ${name})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  velmor_install_library(${target} HEADERS ${CMAKE_CURRENT_SOURCE_DIR}/include/velmor)
  target_link_libraries(${target} PUBLIC ${arg_LINK})
  velmor_use_warnings(${target})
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
  if(BUILD_SHARED_LIBS)
    velmor_drop_rpath_on_system_prefix(${target} ${arg_DESTINATION} ${arg_COMPONENT})
  endif()
endfunction()

# The pkg-config files name their prefix relative to where they lie
# (${pcfiledir}), so that they hold wherever the files are installed or
# unpacked: cmake --install --prefix, /usr from the packages, a scratch root.
function(velmor_pkg_config name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;DESCRIPTION" "LIBS;CFLAGS;REQUIRES;REQUIRES_PRIVATE")
  set(requires "")
  foreach(field IN ITEMS REQUIRES REQUIRES_PRIVATE)
    if(arg_${field})
      string(REPLACE "REQUIRES" "Requires" key "${field}")
      string(REPLACE "_PRIVATE" ".private" key "${key}")
      list(JOIN arg_${field} " " modules)
      string(APPEND requires "${key}: ${modules}\n")
    endif()
  endforeach()
  list(JOIN arg_LIBS " " libs)
  list(JOIN arg_CFLAGS " " cflags)
  if(cflags)
    string(PREPEND cflags " ")
  endif()
  set(pcdir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(prefix "${CMAKE_INSTALL_PREFIX}")
  else()
    file(RELATIVE_PATH up "/${pcdir}" "/")
    string(REGEX REPLACE "/$" "" up "${up}")
    set(prefix "\${pcfiledir}/${up}")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/velmor.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${name}.pc DESTINATION ${pcdir} COMPONENT Development)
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

  # pkg-config: shared libraries bring Qt along themselves; static archives
  # need it at the user's link (pkg-config --static).
  set(qt_modules Qt6Widgets Qt6Gui Qt6Core)
  if(BUILD_SHARED_LIBS)
    set(qt_modules "")
  endif()
  velmor_pkg_config(velmorgauge NAME "Velmor Gauge"
    DESCRIPTION "Velmor Gauge: a dial-gauge control and the vcl component layer it draws on"
    LIBS -lvelmor_gauge -lvelmor_platform
    REQUIRES_PRIVATE ${qt_modules})
  # The Qt widget: its headers include Qt's and are named "velmor/...".
  if(TARGET velmor_widgets)
    velmor_pkg_config(velmorgauge-widgets NAME "Velmor Gauge widgets"
      DESCRIPTION "velmor::GaugeWidget: the Velmor dial gauge as a Qt 6 widget"
      LIBS -lvelmor_widgets -lvelmor_gaugeqt
      CFLAGS "-I\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}"
      REQUIRES velmorgauge Qt6Widgets)
  endif()

  velmor_debian_packages()
endfunction()

# Debian packages from the build tree: cpack -G DEB (or plain cpack) in the
# build directory makes one package per install component:
#   libvelmorgauge<soname>       Runtime      the four shared libraries
#   qml6-module-velmor-gauge     Qml          the QML module Velmor.Gauge
#   libvelmorgauge-qt6-designer  Designer     the Qt Designer plugin
#   libvelmorgauge-dev           Development  headers, link names, CMake and pkg-config files
#   libvelmorgauge-doc           Doc          the API reference (HTML)
#   velmor-gauge-demo            Demo         the demonstration program
# The runtime package's name carries the libraries' soname, so that programs
# built against an earlier ABI keep theirs beside it.
macro(velmor_debian_packages)
  set(components Runtime Development)
  if(TARGET velmor_quick_plugin)
    list(APPEND components Qml)
  endif()
  if(TARGET velmor_gauge_designer)
    list(APPEND components Designer)
  endif()
  if(VELMOR_DOCS_HTML)
    list(APPEND components Doc)
  endif()
  if(TARGET velmor-gauge-demo)
    list(APPEND components Demo)
  endif()
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libvelmorgauge${VELMOR_SOVERSION})
  set(CPACK_DEBIAN_QML_PACKAGE_NAME qml6-module-velmor-gauge)
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME libvelmorgauge-qt6-designer)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libvelmorgauge-dev)
  set(CPACK_DEBIAN_DOC_PACKAGE_NAME libvelmorgauge-doc)
  set(CPACK_DEBIAN_DEMO_PACKAGE_NAME velmor-gauge-demo)
  # Every package carries the licence and the changelog where Debian expects
  # them (a native package: changelog.gz, compressed at most).
  set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
  file(STRINGS ${changelog} changelog_top LIMIT_COUNT 1)
  if(NOT changelog_top MATCHES "^velmor-gauge \\(${PROJECT_VERSION}\\) ")
    message(WARNING "cmake/debian/changelog has no entry for version ${PROJECT_VERSION} at the top")
  endif()
  find_program(VELMOR_GZIP gzip)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/debian)
  if(VELMOR_GZIP)
    execute_process(COMMAND ${VELMOR_GZIP} -9nc ${changelog}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  endif()
  # The demo's manual page.
  if(VELMOR_GZIP AND TARGET velmor-gauge-demo)
    set(manpage ${PROJECT_SOURCE_DIR}/cmake/debian/velmor-gauge-demo.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manpage})
    execute_process(COMMAND ${VELMOR_GZIP} -9nc ${manpage}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/debian/velmor-gauge-demo.1.gz COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${PROJECT_BINARY_DIR}/debian/velmor-gauge-demo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
      COMPONENT Demo)
  endif()
  foreach(component IN LISTS components)
    string(TOUPPER ${component} upper)
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${docdir} RENAME copyright
      COMPONENT ${component})
    if(VELMOR_GZIP)
      install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
    endif()
  endforeach()

  # The runtime package's control files: the shlibs file (what a package
  # built against the libraries depends on: this package, at least this
  # version) and the trigger that runs ldconfig once after installing or
  # removing it. Written here rather than by CPack, whose shlibs file would
  # take every shared object of every package, the plugins without a soname
  # as well.
  get_property(shared_libraries GLOBAL PROPERTY VELMOR_SHARED_LIBRARIES)
  set(shlibs "")
  foreach(library IN LISTS shared_libraries)
    string(APPEND shlibs "$<TARGET_FILE_PREFIX:${library}>$<TARGET_FILE_BASE_NAME:${library}> "
      "${VELMOR_SOVERSION} ${CPACK_DEBIAN_RUNTIME_PACKAGE_NAME} (>= ${PROJECT_VERSION})\n")
  endforeach()
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/debian/shlibs CONTENT "${shlibs}")
  file(WRITE ${PROJECT_BINARY_DIR}/debian/triggers "activate-noawait ldconfig\n")
  if(shared_libraries)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
      ${PROJECT_BINARY_DIR}/debian/shlibs ${PROJECT_BINARY_DIR}/debian/triggers)
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME velmor-gauge)
  set(CPACK_PACKAGE_VENDOR "The Velmor Gauge developers")
  set(CPACK_PACKAGE_CONTACT "The Velmor Gauge developers <velmor-gauge@example.org>" CACHE STRING
    "Maintainer of the Debian packages")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Optimised builds ship stripped binaries; a debug build's packages keep
  # their symbols for the debugger and the sanitizers' reports.
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(CPACK_STRIP_FILES ON)
  endif()
  set(CPACK_COMPONENTS_ALL ${components})
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/velmor-gauge")
  set(CPACK_DEBIAN_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
  set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
  set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION utils)
  # Library dependencies from the binaries (dpkg-shlibdeps): Qt's and the C++
  # runtime's. The project's own libraries are looked up in the build tree;
  # the packages that use them depend on the runtime package of the same
  # version through the component dependencies below.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  get_property(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS GLOBAL PROPERTY VELMOR_LIBRARY_DIRS)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
  set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
  set(CPACK_COMPONENT_QML_DEPENDS Runtime)
  set(CPACK_COMPONENT_DESIGNER_DEPENDS Runtime)
  set(CPACK_COMPONENT_DEMO_DEPENDS Runtime)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS qt6-base-dev)
  # The module's qmldir depends on QtQuick (its base types): the QML engine
  # refuses `import Velmor.Gauge` without Qt Quick's QML module, which
  # dpkg-shlibdeps cannot see (it finds the libraries only).
  set(CPACK_DEBIAN_QML_PACKAGE_DEPENDS qml6-module-qtquick)
  set(suggests "")
  foreach(component IN ITEMS Qml Designer Doc)
    if(component IN_LIST components)
      string(TOUPPER ${component} upper)
      list(APPEND suggests ${CPACK_DEBIAN_${upper}_PACKAGE_NAME})
    endif()
  endforeach()
  list(JOIN suggests ", " CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS)
  set(CPACK_DEBIAN_DESIGNER_PACKAGE_ENHANCES designer-qt6)
  # The first line is the package's summary.
  set(about "A dial-gauge control with a circular-arc scale, ticks, numbers, three value
bands, a caption, max/min markers and a needle that jumps or swings to its
value, optionally anti-aliased, for C++ and Qt 6 programs.")
  set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "Velmor Gauge dial-gauge control (libraries)
${about}
This package holds the shared libraries: the gauge, vcl (the component layer
on Qt 6 Widgets that it draws on), and the gauge as a Qt widget
(velmor::GaugeWidget).")
  set(CPACK_COMPONENT_QML_DESCRIPTION "Velmor Gauge dial-gauge control (QML module)
${about}
This package holds the QML module Velmor.Gauge (the item VelmorGauge) for Qt
Quick programs: import Velmor.Gauge.")
  set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "Velmor Gauge dial-gauge control (Qt Designer plugin)
${about}
This package holds the Qt Designer plugin that puts velmor::GaugeWidget in
Designer's widget box, with its properties in the property editor.")
  set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "Velmor Gauge dial-gauge control (development files)
${about}
This package holds the headers (include/velmor), the CMake package
(find_package(VelmorGauge), targets Velmor::gauge and Velmor::widgets) and
the pkg-config files velmorgauge.pc and velmorgauge-widgets.pc.")
  set(CPACK_COMPONENT_DOC_DESCRIPTION "Velmor Gauge dial-gauge control (API reference)
${about}
This package holds the API reference in HTML: velmor::GaugeWidget, its
properties with their defaults and ranges, signals and enumerations, and the
control underneath it.")
  set(CPACK_COMPONENT_DEMO_DESCRIPTION "Velmor Gauge Test, a demonstration of the dial gauge
One window with a running dial gauge driven by a simulated signal, and track
bars, colour boxes and a check box that change its scale, ticks, bands, arc,
fonts, colours and anti-aliasing.")
  include(CPack)
endmacro()
