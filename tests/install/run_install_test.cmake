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
  "${incdir}/GaugeWidget.h"
  "${incdir}/GaugeQt.h"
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
set(qt_facing GaugeQt.h GaugeNeedle.h GaugeWidget.h)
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

# Installed outside the system's folders, the libraries and programs find
# each other relative to where they lie ($ORIGIN): the prefix can be moved.
file(GLOB shared "${libdir}/libvelmor_*.so.*.*")
foreach(f IN LISTS shared)
  capture(elf readelf -d "${f}")
  if(NOT elf_output MATCHES "\\(RUNPATH\\)[^\n]*\\[\\$ORIGIN\\]")
    message(FATAL_ERROR "install test: ${f} lacks the run path $ORIGIN:\n${elf_output}")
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
  foreach(f qmldir libvelmor_quick_plugin.so velmor_quick_plugin.qmltypes)
    if(NOT EXISTS "${qml_module}/${f}")
      message(FATAL_ERROR "install test: not installed: ${qml_module}/${f}")
    endif()
  endforeach()
  # Every file that the qmldir names (the type information for the tools,
  # the plugin) lies beside it.
  file(STRINGS "${qml_module}/qmldir" qmldir_lines REGEX "^(typeinfo|plugin) ")
  foreach(line IN LISTS qmldir_lines)
    string(REGEX REPLACE "^typeinfo +([^ ]+).*" "\\1" named "${line}")
    string(REGEX REPLACE "^plugin +([^ ]+).*" "lib\\1.so" named "${named}")
    if(NOT EXISTS "${qml_module}/${named}")
      message(FATAL_ERROR "install test: the qmldir names ${named}, which is not installed (${line})")
    endif()
  endforeach()
  step("import Velmor.Gauge from ${prefix}/${INSTALL_QMLDIR}"
    "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software --unset=QML_IMPORT_PATH
      "${QML_IMPORT_CHECK}" "${prefix}/${INSTALL_QMLDIR}")
endif()

# The Qt-facing side: projects whose CMake has only find_package(VelmorGauge)
# and Velmor::widgets, configured and built the same way against the prefix.
function(build_against_prefix what source build)
  step("configure ${what}"
    "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G "${CONSUMER_GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${CONSUMER_CXX_COMPILER}" "-DCMAKE_BUILD_TYPE=${consumer_build_type}"
      "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
      -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_LINK_FLAGS}")
  step("build ${what}" "${CMAKE_COMMAND}" --build "${build}" --config "${consumer_build_type}")
endfunction()
if(WIDGETS_CONSUMER_SOURCE_DIR)
  build_against_prefix("the widget consumer" "${WIDGETS_CONSUMER_SOURCE_DIR}" "${WORK_DIR}/widgets-build")
  find_program(widgets_exe velmor_widgets_consumer PATHS "${WORK_DIR}/widgets-build"
    "${WORK_DIR}/widgets-build/${consumer_build_type}" NO_DEFAULT_PATH NO_CACHE)
  if(NOT widgets_exe)
    message(FATAL_ERROR "install test: the widget consumer was not built")
  endif()
  run_consumer("${widgets_exe}")
endif()
if(EXAMPLE_SOURCE_DIR)
  build_against_prefix("the dashboard example" "${EXAMPLE_SOURCE_DIR}" "${WORK_DIR}/dashboard-build")
endif()
if(DESIGNER_PLUGIN_DIR)
  file(GLOB plugin "${prefix}/${DESIGNER_PLUGIN_DIR}/*velmor*.so")
  if(NOT plugin)
    message(FATAL_ERROR "install test: no Designer plugin in ${prefix}/${DESIGNER_PLUGIN_DIR}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install test: passed")
