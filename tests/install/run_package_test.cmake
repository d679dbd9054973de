# Driven by the install.packages test (cmake -P): makes the Debian packages of
# the build tree at VELMOR_BINARY_DIR with CPack, checks which files, control
# files and dependencies each one holds, that no binary in them carries a run
# path (they are installed under /usr, where the dynamic loader finds the
# libraries by itself) and that lintian finds no error in them (its warnings
# are printed), unpacks them all into a scratch root and builds the consumer
# project there through the CMake package and through pkg-config, runs both,
# and checks that the unpacked demo, plugins and libraries load the root's
# copies of each other (the root's library folder given to the loader, as the
# system's is on a real install). Any failing step fails the test.
cmake_minimum_required(VERSION 3.25)

foreach(var VELMOR_BINARY_DIR VELMOR_VERSION CONSUMER_SOURCE_DIR WORK_DIR CONSUMER_GENERATOR
            CONSUMER_CXX_COMPILER INSTALL_LIBDIR SOVERSION LINTIAN)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "run_package_test.cmake: ${var} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/consumer_steps.cmake)
if(NOT EXISTS "${LINTIAN}")
  message(FATAL_ERROR "install test: lintian is missing (scripts/setup.sh installs it)")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(config_args "")
if(VELMOR_CONFIG)
  set(config_args -C "${VELMOR_CONFIG}")
endif()
step("cpack -G DEB"
  "${CMAKE_COMMAND}" -E chdir "${VELMOR_BINARY_DIR}"
  cpack -G DEB -B "${WORK_DIR}/packages" ${config_args})

# What each package must hold (paths under the root, regular expressions
# anchored at both ends) and what it must not (anywhere in the path).
set(lib "usr/${INSTALL_LIBDIR}")
set(runtime libvelmorgauge${SOVERSION})
set(qml qml6-module-velmor-gauge)
set(designer libvelmorgauge-qt6-designer)
set(dev libvelmorgauge-dev)
set(doc libvelmorgauge-doc)
set(demo velmor-gauge-demo)
set(packages ${runtime} ${dev})
if(QML_IMPORT_CHECK)
  list(APPEND packages ${qml})
endif()
if(DESIGNER_PLUGIN_DIR)
  list(APPEND packages ${designer})
endif()
if(EXPECT_DOC)
  list(APPEND packages ${doc})
endif()
if(EXPECT_DEMO)
  list(APPEND packages ${demo})
endif()

set(${runtime}_has
  "${lib}/libvelmor_platform\\.so\\.${SOVERSION}"
  "${lib}/libvelmor_gauge\\.so\\.${SOVERSION}"
  "${lib}/libvelmor_gauge\\.so\\.${SOVERSION}\\.[0-9]+\\.[0-9]+"
  "${lib}/libvelmor_gaugeqt\\.so\\.${SOVERSION}"
  "${lib}/libvelmor_widgets\\.so\\.${SOVERSION}")
# Link names (.so) belong to the development package; the QML module's
# plugin, which only the QML engine loads, and the Designer plugin, which
# only Designer loads, have packages of their own, so that a widget program
# needs neither Qt Quick nor Designer.
set(${runtime}_lacks "^usr/include/" "^${lib}/[^/]+\\.so$" "\\.a$" "/cmake/" "/pkgconfig/" "^usr/bin/"
  "/qt6/")
set(${qml}_has
  "usr/${INSTALL_QMLDIR}/Velmor/Gauge/libvelmor_quick_plugin\\.so"
  "usr/${INSTALL_QMLDIR}/Velmor/Gauge/qmldir"
  "usr/${INSTALL_QMLDIR}/Velmor/Gauge/velmor_quick_plugin\\.qmltypes")
set(${qml}_lacks "^${lib}/lib" "^usr/include/" "^usr/bin/")
set(${designer}_has "usr/${DESIGNER_PLUGIN_DIR}/libvelmor_gauge_designer\\.so")
set(${designer}_lacks "^${lib}/lib" "^usr/include/" "^usr/bin/" "/qml/")
set(${doc}_has "usr/share/doc/${doc}/html/index\\.html" "usr/share/doc/${doc}/html/classvelmor_1_1GaugeWidget\\.html")
set(${doc}_lacks "^usr/lib/" "^usr/include/" "^usr/bin/")
set(${dev}_has
  "usr/include/velmor/Unt_velmorgauge\\.h"
  "usr/include/velmor/vcl/controls\\.h"
  "usr/include/velmor/vcl/export\\.h"
  "usr/include/velmor/GaugeWidget\\.h"
  "${lib}/libvelmor_gauge\\.so"
  "${lib}/libvelmor_platform\\.so"
  "${lib}/cmake/VelmorGauge/VelmorGaugeConfig\\.cmake"
  "${lib}/cmake/VelmorGauge/VelmorGaugeTargets\\.cmake"
  "${lib}/pkgconfig/velmorgauge\\.pc"
  "${lib}/pkgconfig/velmorgauge-widgets\\.pc")
set(${dev}_lacks "\\.so\\.[0-9]" "^usr/bin/" "^usr/include/[^/]+$" "^usr/include/vcl/")
set(${demo}_has
  "usr/bin/velmor-gauge-demo"
  "usr/share/applications/velmor-gauge-demo\\.desktop"
  "usr/share/icons/hicolor/[0-9x]+/apps/velmor-gauge-demo\\.png"
  "usr/share/man/man1/velmor-gauge-demo\\.1\\.gz")
set(${demo}_lacks "^usr/lib/" "^usr/include/")
# Every package: the licence and the changelog where Debian wants them.
foreach(pkg IN LISTS packages)
  list(APPEND ${pkg}_has "usr/share/doc/${pkg}/copyright" "usr/share/doc/${pkg}/changelog\\.gz")
endforeach()

# Dependencies each package must declare and must not: Qt's libraries come
# from dpkg-shlibdeps, the project's own packages from the component
# relations, the QML modules that the module's qmldir depends on from the
# package's own list. The libraries need no Qt Quick.
set(same "\\(= ${VELMOR_VERSION}\\)")
set(${runtime}_depends "libqt6widgets6" "libstdc\\+\\+6")
set(${runtime}_not_depends "libqt6quick" "libqt6qml" "libqt6designer")
set(${qml}_depends "${runtime} ${same}" "libqt6quick6" "libqt6qml6" "qml6-module-qtquick(,|$| )")
set(${designer}_depends "${runtime} ${same}" "libqt6widgets6")
set(${dev}_depends "${runtime} ${same}" "qt6-base-dev")
set(${demo}_depends "${runtime} ${same}")
# The runtime package tells packages built against it what to depend on
# (shlibs: one line per library, this package at least of this version) and
# runs ldconfig through a trigger.
set(${runtime}_control
  shlibs "libvelmor_platform ${SOVERSION} ${runtime} \\(>= ${VELMOR_VERSION}\\)"
  shlibs "libvelmor_gauge ${SOVERSION} ${runtime} \\(>= ${VELMOR_VERSION}\\)"
  shlibs "libvelmor_gaugeqt ${SOVERSION} ${runtime} \\(>= ${VELMOR_VERSION}\\)"
  shlibs "libvelmor_widgets ${SOVERSION} ${runtime} \\(>= ${VELMOR_VERSION}\\)"
  triggers "activate-noawait ldconfig")

set(root "${WORK_DIR}/root")
set(seen "")
foreach(pkg IN LISTS packages)
  file(GLOB deb "${WORK_DIR}/packages/${pkg}_${VELMOR_VERSION}_*.deb")
  list(LENGTH deb ndeb)
  if(NOT ndeb EQUAL 1)
    file(GLOB made "${WORK_DIR}/packages/*.deb")
    message(FATAL_ERROR "install test: no single package ${pkg}_${VELMOR_VERSION}_*.deb; made: ${made}")
  endif()
  capture(listing dpkg-deb -c "${deb}")
  if(NOT listing_rc EQUAL 0)
    message(FATAL_ERROR "install test: dpkg-deb -c ${deb} failed: ${listing_output}")
  endif()
  # One path per line: the sixth field on, without ./ and a link's target.
  string(REGEX REPLACE "[^\n]* \\./([^\n]*)" "\\1" paths "${listing_output}")
  string(REGEX REPLACE " -> [^\n]*" "" paths "${paths}")
  string(REPLACE "\n" ";" paths "${paths}")
  list(FILTER paths EXCLUDE REGEX "(^|/)$")
  foreach(path IN LISTS paths)
    if(NOT path MATCHES "^usr/")
      message(FATAL_ERROR "install test: ${pkg} holds ${path}, outside /usr")
    endif()
    if(path IN_LIST seen)
      message(FATAL_ERROR "install test: ${path} is in ${pkg} and in another package")
    endif()
    foreach(bad IN LISTS ${pkg}_lacks)
      if(path MATCHES "${bad}")
        message(FATAL_ERROR "install test: ${pkg} must not hold ${path}")
      endif()
    endforeach()
  endforeach()
  list(APPEND seen ${paths})
  foreach(want IN LISTS ${pkg}_has)
    set(found FALSE)
    foreach(path IN LISTS paths)
      if(path MATCHES "^${want}$")
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "install test: ${pkg} lacks ${want}; it holds: ${paths}")
    endif()
  endforeach()
  capture(depends dpkg-deb -f "${deb}" Depends)
  foreach(want IN LISTS ${pkg}_depends)
    if(NOT depends_output MATCHES "(^|, )${want}")
      message(FATAL_ERROR "install test: ${pkg} does not depend on ${want}: Depends: ${depends_output}")
    endif()
  endforeach()
  foreach(unwanted IN LISTS ${pkg}_not_depends)
    if(depends_output MATCHES "(^|, )${unwanted}")
      message(FATAL_ERROR "install test: ${pkg} must not depend on ${unwanted}: Depends: ${depends_output}")
    endif()
  endforeach()
  set(control ${${pkg}_control})
  if(control)
    set(ctrl_dir "${WORK_DIR}/control/${pkg}")
    file(MAKE_DIRECTORY "${WORK_DIR}/control")
    step("dpkg-deb -e ${pkg}" dpkg-deb -e "${deb}" "${ctrl_dir}")
    while(control)
      list(POP_FRONT control file want)
      set(text "")
      if(EXISTS "${ctrl_dir}/${file}")
        file(READ "${ctrl_dir}/${file}" text)
      endif()
      if(NOT text MATCHES "(^|\n)${want}\n")
        message(FATAL_ERROR "install test: the control file ${file} of ${pkg} lacks '${want}':\n${text}")
      endif()
    endwhile()
  endif()
  list(APPEND debs "${deb}")
  step("dpkg-deb -x ${pkg}" dpkg-deb -x "${deb}" "${root}")
endforeach()

# No binary installed under /usr carries a run path (RPATH or RUNPATH).
file(GLOB_RECURSE files LIST_DIRECTORIES false "${root}/usr/*")
foreach(f IN LISTS files)
  if(IS_SYMLINK "${f}" OR NOT f MATCHES "(\\.so(\\.[0-9.]+)?|/bin/[^/]+)$")
    continue()
  endif()
  capture(elf readelf -d "${f}")
  if(NOT elf_rc EQUAL 0)
    message(FATAL_ERROR "install test: readelf -d ${f}: ${elf_output}")
  endif()
  if(elf_output MATCHES "\\((RPATH|RUNPATH)\\)[^\n]*")
    message(FATAL_ERROR "install test: ${f} carries a run path: ${CMAKE_MATCH_0}")
  endif()
endforeach()

# lintian: no error (E:) in any package; its warnings are printed. A debug
# build's packages keep their symbols on purpose (cmake/VelmorInstall.cmake),
# so there the unstripped binaries are no finding.
file(STRINGS "${VELMOR_BINARY_DIR}/CMakeCache.txt" build_type REGEX "^CMAKE_BUILD_TYPE:")
set(lintian_args --tag-display-limit 0)
if(build_type MATCHES "=Debug$")
  list(APPEND lintian_args --suppress-tags unstripped-binary-or-object)
endif()
capture(lintian "${LINTIAN}" ${lintian_args} ${debs})
string(REGEX MATCHALL "(^|\n)[EWX]: [^\n]*" findings "${lintian_output}")
string(REPLACE "\n" "" findings "${findings}")
foreach(line IN LISTS findings)
  message(STATUS "install test: lintian: ${line}")
endforeach()
if(NOT lintian_rc MATCHES "^[0-9]+$" OR lintian_output MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "install test: lintian reports errors (exit ${lintian_rc}):\n${lintian_output}")
endif()

# The consumer in the scratch root, through the CMake package ...
# On a real install the libraries lie in the system's library folder, which
# the loader searches by itself; in the scratch root it is told of the
# root's.
set(root_libs "LD_LIBRARY_PATH=${root}/${lib}")
build_cmake_consumer(exe "${root}/usr" "${root}/${lib}/cmake/VelmorGauge" "${WORK_DIR}/cmake-consumer")
run_consumer("${exe}" ENV "${root_libs}")
# ... and through pkg-config, the root's files first (the system's Qt, when
# asked for, after them).
build_pkgconfig_consumer(exe velmorgauge "${WORK_DIR}/pkgconfig-consumer"
  ENV "PKG_CONFIG_PATH=${root}/${lib}/pkgconfig")
run_consumer("${exe}" ENV "${root_libs}")
if(WIDGETS_CONSUMER_SOURCE_DIR)
  # The widget program through velmorgauge-widgets.pc (Qt's own files from
  # the system).
  build_pkgconfig_consumer(exe velmorgauge-widgets "${WORK_DIR}/pkgconfig-widgets-consumer"
    SOURCE "${WIDGETS_CONSUMER_SOURCE_DIR}/main.cpp"
    ENV "PKG_CONFIG_PATH=${root}/${lib}/pkgconfig")
  run_consumer("${exe}" ENV "${root_libs}")
endif()

# The unpacked binaries take the project's libraries from the root (its
# library folder given to the loader), none from anywhere else.
file(GLOB binaries "${root}/${lib}/libvelmor_*.so.${SOVERSION}")
if(QML_IMPORT_CHECK)
  list(APPEND binaries "${root}/usr/${INSTALL_QMLDIR}/Velmor/Gauge/libvelmor_quick_plugin.so")
endif()
if(DESIGNER_PLUGIN_DIR)
  list(APPEND binaries "${root}/usr/${DESIGNER_PLUGIN_DIR}/libvelmor_gauge_designer.so")
endif()
if(EXPECT_DEMO)
  list(APPEND binaries "${root}/usr/bin/velmor-gauge-demo")
endif()
foreach(binary IN LISTS binaries)
  capture(ldd "${CMAKE_COMMAND}" -E env "${root_libs}" ldd "${binary}")
  string(REGEX MATCHALL "libvelmor_[a-z]+\\.so[^\n]*" resolved "${ldd_output}")
  if(NOT ldd_rc EQUAL 0 OR ldd_output MATCHES "not found")
    message(FATAL_ERROR "install test: ldd ${binary}:\n${ldd_output}")
  endif()
  file(REAL_PATH "${root}/${lib}" root_lib)
  foreach(line IN LISTS resolved)
    string(REGEX REPLACE "^.* => ([^ ]+) .*$" "\\1" path "${line}")
    file(REAL_PATH "${path}" path)
    get_filename_component(dir "${path}" DIRECTORY)
    if(NOT dir STREQUAL root_lib)
      message(FATAL_ERROR "install test: ${binary} takes ${line}, not the root's copy")
    endif()
  endforeach()
endforeach()
if(EXPECT_DEMO)
  # Without a display the demo says so and ends with status 2: it got as far
  # as its own code, with all its libraries loaded.
  capture(demo "${CMAKE_COMMAND}" -E env "${root_libs}" --unset=DISPLAY --unset=WAYLAND_DISPLAY
    --unset=QT_QPA_PLATFORM "${root}/usr/bin/velmor-gauge-demo")
  if(NOT demo_rc EQUAL 2 OR NOT demo_output MATCHES "no display")
    message(FATAL_ERROR "install test: the unpacked demo ended with ${demo_rc}:\n${demo_output}")
  endif()
endif()

if(QML_IMPORT_CHECK)
  # The QML engine loads the unpacked module, and with it the root's libraries.
  step("import Velmor.Gauge from ${root}/usr/${INSTALL_QMLDIR}"
    "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
      --unset=QML_IMPORT_PATH "${root_libs}"
      "${QML_IMPORT_CHECK}" "${root}/usr/${INSTALL_QMLDIR}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
message(STATUS "install test: passed")
