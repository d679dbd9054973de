# Driven by the install.consumer test (cmake -P): installs the build tree at
# VELMOR_BINARY_DIR into a fresh prefix under WORK_DIR, checks that the package
# files are there, then builds the consumer project against that prefix only,
# once through the CMake package and once with pkg-config, and runs both.
# Any failing step fails the test.
cmake_minimum_required(VERSION 3.25)

foreach(var VELMOR_BINARY_DIR CONSUMER_SOURCE_DIR WORK_DIR CONSUMER_GENERATOR
            CONSUMER_CXX_COMPILER INSTALL_LIBDIR INSTALL_INCLUDEDIR INSTALL_BINDIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_install_test.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake)

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

set(config_args "")
if(VELMOR_CONFIG)
  set(config_args --config "${VELMOR_CONFIG}")
endif()
step("cmake --install into ${prefix}"
  "${CMAKE_COMMAND}" --install "${VELMOR_BINARY_DIR}" --prefix "${prefix}" ${config_args})

# What an installed package must hold.
set(libdir "${prefix}/${INSTALL_LIBDIR}")
set(pkgdir "${libdir}/cmake/VelmorGauge")
set(incdir "${prefix}/${INSTALL_INCLUDEDIR}/velmor")
set(expected
  "${incdir}/Unt_velmorgauge.h"
  "${incdir}/vcl/controls.h"
  "${incdir}/vcl/graphics.h"
  "${incdir}/vcl/forms.h"
  "${pkgdir}/VelmorGaugeConfig.cmake"
  "${pkgdir}/VelmorGaugeConfigVersion.cmake"
  "${pkgdir}/VelmorGaugeTargets.cmake"
  "${libdir}/pkgconfig/velmorgauge.pc")
if(EXPECT_DEMO)
  list(APPEND expected "${prefix}/${INSTALL_BINDIR}/velmor-gauge-demo")
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "install test: not installed: ${f}")
  endif()
endforeach()
file(GLOB libs "${libdir}/libvelmor_platform.*" "${libdir}/libvelmor_gauge.*")
if(NOT libs)
  message(FATAL_ERROR "install test: libraries missing under ${libdir}")
endif()
# The public headers stand on their own: no toolkit header is included, but
# in the headers of the Qt-facing libraries, which are made for Qt programs.
set(qt_facing GaugeQt.h GaugeWidget.h)
file(GLOB_RECURSE headers "${prefix}/${INSTALL_INCLUDEDIR}/*.h")
foreach(h IN LISTS headers)
  if(NOT h MATCHES "^${incdir}/")
    message(FATAL_ERROR "install test: header outside ${incdir}: ${h}")
  endif()
  get_filename_component(name "${h}" NAME)
  if(name IN_LIST qt_facing)
    continue()
  endif()
  file(STRINGS "${h}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
  if(qt_includes)
    message(FATAL_ERROR "install test: ${h} includes a toolkit header: ${qt_includes}")
  endif()
endforeach()

build_cmake_consumer(exe "${prefix}" "${pkgdir}" "${WORK_DIR}/cmake-consumer")
run_consumer("${exe}")
# pkg-config from the prefix's own directory first; shared libraries are
# found at run time through the run path given here, as a program installed
# outside the system's library directories would do.
build_pkgconfig_consumer(exe velmorgauge "${WORK_DIR}/pkgconfig-consumer"
  ENV "PKG_CONFIG_PATH=${libdir}/pkgconfig" LINK "-Wl,-rpath,${libdir}")
run_consumer("${exe}")

# The QML module, imported from the prefix's QML folder alone.
if(QML_IMPORT_CHECK)
  set(qml_module "${prefix}/${INSTALL_QMLDIR}/Velmor/Gauge")
  foreach(f qmldir libvelmor_quick_plugin.so)
    if(NOT EXISTS "${qml_module}/${f}")
      message(FATAL_ERROR "install test: not installed: ${qml_module}/${f}")
    endif()
  endforeach()
  step("import Velmor.Gauge from ${prefix}/${INSTALL_QMLDIR}"
    "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software --unset=QML_IMPORT_PATH
      "${QML_IMPORT_CHECK}" "${prefix}/${INSTALL_QMLDIR}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install test: passed")
