# Installation for the desktop (`cmake --install`, `make install`) and the Debian package
# (`make package`, CPack): the program, its freedesktop entry, hicolor icons, AppStream metainfo and
# the MIME types of .lhp and .lhc files, so that a double click opens them.
include(GNUInstallDirs)

set(LIMNER_APP_ID org.limnerhaven.Limnerhaven)
set(LIMNER_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

install(TARGETS limnerhaven RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${LIMNER_DESKTOP_DIR}/${LIMNER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${LIMNER_DESKTOP_DIR}/${LIMNER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LIMNER_DESKTOP_DIR}/${LIMNER_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${LIMNER_APP_ID}.xml)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${LIMNER_DESKTOP_DIR}/icons/limnerhaven-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LIMNER_APP_ID}.png)
endforeach()
install(FILES ${LIMNER_DESKTOP_DIR}/icons/limnerhaven.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LIMNER_APP_ID}.svg)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/limnerhaven RENAME copyright)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME limnerhaven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Limnerhaven contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns photographs into artworks")
set(CPACK_PACKAGE_DESCRIPTION
    "Limnerhaven turns a photograph into a pencil sketch, a painting, a watercolour, a cartoon and more:\n27 drawing styles with a live preview, frames, textures, text, batch conversion and scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Limnerhaven contributors <limnerhaven@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Libraries the program links come from dpkg-shlibdeps; what it loads at run time is named here:
# Qt's window-system plug-ins and the font the drawings fall back to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info")
include(CPack)
