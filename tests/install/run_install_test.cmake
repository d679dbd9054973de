# Driven by the install.consumer test (cmake -P): installs the build tree at
# VELMOR_BINARY_DIR into a fresh prefix under WORK_DIR, checks that the package
# files are there, then configures, builds and runs the consumer project
# against that prefix only. Any failing step fails the test.
cmake_minimum_required(VERSION 3.25)

foreach(var VELMOR_BINARY_DIR CONSUMER_SOURCE_DIR WORK_DIR CONSUMER_GENERATOR
            CONSUMER_CXX_COMPILER INSTALL_LIBDIR INSTALL_INCLUDEDIR INSTALL_BINDIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_install_test.cmake: ${var} is not set")
  endif()
endforeach()

set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/consumer-build")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Runs a command, echoing it; stops the test when it fails.
function(step what)
  message(STATUS "install test: ${what}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install test: '${what}' failed (${rc})")
  endif()
endfunction()

set(config_args "")
if(VELMOR_CONFIG)
  set(config_args --config "${VELMOR_CONFIG}")
endif()
step("cmake --install into ${prefix}"
  "${CMAKE_COMMAND}" --install "${VELMOR_BINARY_DIR}" --prefix "${prefix}" ${config_args})

# What an installed package must hold.
set(pkgdir "${prefix}/${INSTALL_LIBDIR}/cmake/VelmorGauge")
set(incdir "${prefix}/${INSTALL_INCLUDEDIR}/velmor")
set(expected
  "${incdir}/Unt_velmorgauge.h"
  "${incdir}/vcl/controls.h"
  "${incdir}/vcl/graphics.h"
  "${incdir}/vcl/forms.h"
  "${pkgdir}/VelmorGaugeConfig.cmake"
  "${pkgdir}/VelmorGaugeConfigVersion.cmake"
  "${pkgdir}/VelmorGaugeTargets.cmake")
if(EXPECT_DEMO)
  list(APPEND expected "${prefix}/${INSTALL_BINDIR}/velmor-gauge-demo")
endif()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "install test: not installed: ${f}")
  endif()
endforeach()
file(GLOB libs "${prefix}/${INSTALL_LIBDIR}/libvelmor_platform.*" "${prefix}/${INSTALL_LIBDIR}/libvelmor_gauge.*")
list(LENGTH libs nlibs)
if(nlibs LESS 2)
  message(FATAL_ERROR "install test: libraries missing under ${prefix}/${INSTALL_LIBDIR}: found '${libs}'")
endif()
# The public headers stand on their own: no toolkit header is included.
file(GLOB_RECURSE headers "${prefix}/${INSTALL_INCLUDEDIR}/*.h")
# All of them under include/velmor, none at the top of include/.
foreach(h IN LISTS headers)
  if(NOT h MATCHES "^${incdir}/")
    message(FATAL_ERROR "install test: header outside ${incdir}: ${h}")
  endif()
endforeach()
foreach(h IN LISTS headers)
  file(STRINGS "${h}" qt_includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Q")
  if(qt_includes)
    message(FATAL_ERROR "install test: ${h} includes a toolkit header: ${qt_includes}")
  endif()
endforeach()

# Configure the consumer against the prefix alone: no package registries and
# no other prefix that might hold another copy of the package.
set(build_type "${VELMOR_CONFIG}")
if(NOT build_type)
  set(build_type Release)
endif()
step("configure the consumer"
  "${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE_DIR}" -B "${consumer_build}"
    -G "${CONSUMER_GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CONSUMER_CXX_COMPILER}"
    "-DCMAKE_BUILD_TYPE=${build_type}"
    "-DCMAKE_PREFIX_PATH=${prefix}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
    "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_LINK_FLAGS}"
    "-DVELMOR_EXPECTED_VERSION=${VELMOR_VERSION}")

# The package must have come from the temporary prefix.
file(STRINGS "${consumer_build}/CMakeCache.txt" found_dir REGEX "^VelmorGauge_DIR:")
string(REGEX REPLACE "^VelmorGauge_DIR:[A-Z]+=" "" found_dir "${found_dir}")
file(REAL_PATH "${found_dir}" found_real)
file(REAL_PATH "${pkgdir}" expected_real)
if(NOT found_real STREQUAL expected_real)
  message(FATAL_ERROR "install test: the consumer found the package in '${found_dir}', not in '${pkgdir}'")
endif()

step("build the consumer"
  "${CMAKE_COMMAND}" --build "${consumer_build}" --config "${build_type}")

find_program(consumer_exe velmor_consumer PATHS "${consumer_build}" "${consumer_build}/${build_type}" NO_DEFAULT_PATH)
if(NOT consumer_exe)
  message(FATAL_ERROR "install test: the consumer executable was not built")
endif()
# LC_ALL=C: the consumer compares texts written with the decimal point.
step("run the consumer"
  "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 "${consumer_exe}")

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install test: passed")
