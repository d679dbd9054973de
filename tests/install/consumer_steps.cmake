# Steps shared by the install tests (included by the cmake -P scripts): run a
# command, build the consumer project through the CMake package or through
# pkg-config, run what was built. Any failing step stops the test.
#
# Expects CONSUMER_SOURCE_DIR, CONSUMER_GENERATOR, CONSUMER_CXX_COMPILER,
# CONSUMER_CXX_FLAGS, CONSUMER_LINK_FLAGS, VELMOR_CONFIG and VELMOR_VERSION.

# Runs a command, echoing it; stops the test when it fails.
function(step what)
  message(STATUS "install test: ${what}")
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install test: '${what}' failed (${rc})")
  endif()
endfunction()

# Runs a command and leaves its output and exit status in <out>_output and
# <out>_rc.
function(capture out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out}_rc "${rc}" PARENT_SCOPE)
  set(${out}_output "${output}" PARENT_SCOPE)
endfunction()

set(consumer_build_type "${VELMOR_CONFIG}")
if(NOT consumer_build_type)
  set(consumer_build_type Release)
endif()

# Configures and builds the consumer against the package under <prefix>
# alone (no package registries, no other prefix that might hold another copy)
# and checks that the package came from <package_dir>. Leaves the executable's
# path in <out_exe>.
function(build_cmake_consumer out_exe prefix package_dir build_dir)
  string(REPLACE ";" "|" prefix_path "${prefix}")
  step("configure the consumer against ${prefix}"
    "${CMAKE_COMMAND}" -S "${CONSUMER_SOURCE_DIR}" -B "${build_dir}"
      -G "${CONSUMER_GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${CONSUMER_CXX_COMPILER}"
      "-DCMAKE_BUILD_TYPE=${consumer_build_type}"
      "-DCMAKE_PREFIX_PATH=${prefix}"
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
      -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
      "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}"
      "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_LINK_FLAGS}"
      "-DVELMOR_EXPECTED_VERSION=${VELMOR_VERSION}")
  file(STRINGS "${build_dir}/CMakeCache.txt" found_dir REGEX "^VelmorGauge_DIR:")
  string(REGEX REPLACE "^VelmorGauge_DIR:[A-Z]+=" "" found_dir "${found_dir}")
  file(REAL_PATH "${found_dir}" found_real)
  file(REAL_PATH "${package_dir}" expected_real)
  if(NOT found_real STREQUAL expected_real)
    message(FATAL_ERROR "install test: the consumer found the package in '${found_dir}', not in '${package_dir}'")
  endif()
  step("build the consumer" "${CMAKE_COMMAND}" --build "${build_dir}" --config "${consumer_build_type}")
  find_program(exe velmor_consumer PATHS "${build_dir}" "${build_dir}/${consumer_build_type}"
    NO_DEFAULT_PATH NO_CACHE)
  if(NOT exe)
    message(FATAL_ERROR "install test: the consumer executable was not built in ${build_dir}")
  endif()
  set(${out_exe} "${exe}" PARENT_SCOPE)
endfunction()

# Compiles the consumer's main.cpp in one command with the flags that
# pkg-config gives for <module>, at the compiler's default standard.
#   SOURCE <file>       another program than the consumer's main.cpp
#   ENV <VAR=value>...  pkg-config's environment (search path)
#   STATIC              pkg-config --static (for static archives)
#   LINK <argument>...  more for the compiler's command line, after the flags
function(build_pkgconfig_consumer out_exe module build_dir)
  cmake_parse_arguments(PARSE_ARGV 3 arg "STATIC" "SOURCE" "ENV;LINK")
  set(pc_args --cflags --libs)
  if(arg_STATIC)
    list(APPEND pc_args --static)
  endif()
  capture(pc "${CMAKE_COMMAND}" -E env ${arg_ENV} pkg-config ${pc_args} ${module})
  if(NOT pc_rc EQUAL 0)
    message(FATAL_ERROR "install test: pkg-config ${pc_args} ${module} failed: ${pc_output}")
  endif()
  string(STRIP "${pc_output}" pc_output)
  message(STATUS "install test: pkg-config ${module}: ${pc_output}")
  separate_arguments(pc_flags UNIX_COMMAND "${pc_output}")
  separate_arguments(extra_flags UNIX_COMMAND "${CONSUMER_CXX_FLAGS} ${CONSUMER_LINK_FLAGS}")
  file(MAKE_DIRECTORY "${build_dir}")
  set(exe "${build_dir}/velmor_consumer")
  if(NOT arg_SOURCE)
    set(arg_SOURCE "${CONSUMER_SOURCE_DIR}/main.cpp")
  endif()
  step("compile the consumer with pkg-config's flags"
    "${CONSUMER_CXX_COMPILER}" ${extra_flags} "${arg_SOURCE}" -o "${exe}" ${pc_flags}
    ${arg_LINK})
  set(${out_exe} "${exe}" PARENT_SCOPE)
endfunction()

# Runs the consumer without LD_LIBRARY_PATH: the libraries are found through
# the run paths alone; ENV <VAR=value>... (LD_LIBRARY_PATH among them) for
# libraries installed where only the system's folder would hold them.
# LC_ALL=C.UTF-8: the consumer compares texts written with the decimal point.
function(run_consumer exe)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENV")
  step("run ${exe}"
    "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH ${arg_ENV} QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
      "${exe}")
endfunction()
