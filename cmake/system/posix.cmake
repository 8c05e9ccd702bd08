# A Unix desktop: the usual install layout, manual pages, bash completion, a Debian package.
include(GNUInstallDirs)
set(VELLMARK_MAN_PAGES ON)
set(VELLMARK_SHELL_COMPLETION ON)
set(VELLMARK_PACKAGE_GENERATOR DEB)
set(VELLMARK_LICENSE_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vellmark)
set(VELLMARK_LICENSE_NAME copyright)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
