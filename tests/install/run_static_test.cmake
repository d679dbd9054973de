# Driven by the install.static test (cmake -P): configures the source tree at
# VELMOR_SOURCE_DIR again with static libraries, builds only the libraries
# (unoptimised, to be quick), installs the development files into a prefix and
# builds the consumer against it through the CMake package and through
# pkg-config --static, and the widget program through pkg-config --static;
# all of them run, and none needs the project's shared libraries. Any failing
# step fails the test.
cmake_minimum_required(VERSION 3.25)

foreach(var VELMOR_SOURCE_DIR CONSUMER_SOURCE_DIR WORK_DIR CONSUMER_GENERATOR
            CONSUMER_CXX_COMPILER INSTALL_LIBDIR)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_static_test.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(build "${WORK_DIR}/build")
set(prefix "${WORK_DIR}/prefix")
set(jobs "$ENV{VELMOR_JOBS}")
if(NOT jobs)
  set(jobs 2)
endif()

step("configure a static build"
  "${CMAKE_COMMAND}" -S "${VELMOR_SOURCE_DIR}" -B "${build}" -G "${CONSUMER_GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${CONSUMER_CXX_COMPILER}"
    -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0"
    -DBUILD_SHARED_LIBS=OFF
    -DVELMOR_BUILD_TESTS=OFF -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_APP=OFF
    -DVELMOR_BUILD_QUICK=OFF -DVELMOR_BUILD_EXAMPLES=OFF -DVELMOR_BUILD_DESIGNER=OFF
    "-DCMAKE_INSTALL_LIBDIR=${INSTALL_LIBDIR}")
step("build the static libraries"
  "${CMAKE_COMMAND}" --build "${build}" --target velmor_libraries -j "${jobs}")
step("install the development files"
  "${CMAKE_COMMAND}" --install "${build}" --prefix "${prefix}" --component Development)

set(libdir "${prefix}/${INSTALL_LIBDIR}")
file(GLOB archives "${libdir}/libvelmor_*.a")
file(GLOB shared "${libdir}/libvelmor_*.so*")
if(NOT archives OR shared)
  message(FATAL_ERROR "install test: expected static archives only in ${libdir}: '${archives}' '${shared}'")
endif()

set(VELMOR_CONFIG Debug)
set(consumer_build_type Debug)
build_cmake_consumer(cmake_exe "${prefix}" "${libdir}/cmake/VelmorGauge" "${WORK_DIR}/cmake-consumer")
# Qt's own pkg-config files come from the system's search path.
build_pkgconfig_consumer(pc_exe velmorgauge "${WORK_DIR}/pkgconfig-consumer" STATIC
  ENV "PKG_CONFIG_PATH=${libdir}/pkgconfig")
set(exes "${cmake_exe}" "${pc_exe}")
if(WIDGETS_CONSUMER_SOURCE_DIR)
  build_pkgconfig_consumer(widgets_exe velmorgauge-widgets "${WORK_DIR}/pkgconfig-widgets-consumer" STATIC
    SOURCE "${WIDGETS_CONSUMER_SOURCE_DIR}/main.cpp" ENV "PKG_CONFIG_PATH=${libdir}/pkgconfig")
  list(APPEND exes "${widgets_exe}")
endif()
foreach(exe IN LISTS exes)
  run_consumer("${exe}")
  capture(ldd ldd "${exe}")
  if(ldd_output MATCHES "libvelmor_")
    message(FATAL_ERROR "install test: ${exe} needs a shared library of the project:\n${ldd_output}")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install test: passed")
