# Checks the desktop integration: the entry and metainfo pass the freedesktop validators (when
# installed), and the Debian package holds every file where the desktop looks for it, declares the
# libraries it needs and registers the .lhp and .lhc types.
#   cmake -DSOURCE=<repo> -DBUILD=<build dir> -DWORK=<scratch dir> -P DesktopIntegration.cmake
set(desktop ${SOURCE}/resources/desktop)
set(id org.limnerhaven.Limnerhaven)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  run(${DESKTOP_FILE_VALIDATE} ${desktop}/${id}.desktop)
else()
  message(STATUS "desktop-file-validate not installed: entry not validated")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  run(${APPSTREAMCLI} validate --no-net ${desktop}/${id}.metainfo.xml)
else()
  message(STATUS "appstreamcli not installed: metainfo not validated")
endif()

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message(STATUS "dpkg-deb not installed: package not checked")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)
run(cpack -G DEB --config ${BUILD}/CPackConfig.cmake -B ${WORK})
file(GLOB debs ${WORK}/limnerhaven_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${WORK}, found: ${debs}")
endif()
run(${DPKG_DEB} -x ${debs} ${WORK}/root)

foreach(f bin/limnerhaven share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
          share/mime/packages/${id}.xml share/icons/hicolor/scalable/apps/${id}.svg
          share/icons/hicolor/16x16/apps/${id}.png share/icons/hicolor/48x48/apps/${id}.png
          share/icons/hicolor/256x256/apps/${id}.png share/icons/hicolor/512x512/apps/${id}.png)
  if(NOT EXISTS ${WORK}/root/usr/${f})
    message(FATAL_ERROR "the package lacks /usr/${f}")
  endif()
endforeach()

run(${DPKG_DEB} -f ${debs} Depends)
foreach(dep libqt6widgets6 libjpeg62-turbo libpng16-16 libfreetype6 qt6-qpa-plugins fonts-dejavu-core)
  string(FIND "${run_output}" "${dep}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package does not depend on ${dep}: ${run_output}")
  endif()
endforeach()

# The file types reach the MIME database the way the desktop builds it.
find_program(UPDATE_MIME_DATABASE update-mime-database)
if(UPDATE_MIME_DATABASE)
  run(${UPDATE_MIME_DATABASE} ${WORK}/root/usr/share/mime)
  file(READ ${WORK}/root/usr/share/mime/globs2 globs)
  foreach(pair "application/x-limnerhaven-parameters:*.lhp" "application/x-limnerhaven-script:*.lhc")
    string(FIND "${globs}" "${pair}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the MIME database lacks ${pair}")
    endif()
  endforeach()
endif()
