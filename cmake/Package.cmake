# Installation and the Debian packages (cpack -G DEB in the build folder):
# "velto-tool" holds the tool, its desktop entry, icon, AppStream metadata and the
# files a first start needs (copied into the user's data folder); "velto-tool-demo"
# holds the stand-ins of the companion programs, never the real engine.
include(GNUInstallDirs)

install(TARGETS velto-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tool)

# The first-start template of the data folder.
set(VELTO_TEMPLATE ${CMAKE_INSTALL_DATADIR}/velto-tool/Data)
install(FILES ${PROJECT_SOURCE_DIR}/resources/demo/Data/deployment.ini DESTINATION ${VELTO_TEMPLATE}
        COMPONENT tool)
install(FILES ${CMAKE_BINARY_DIR}/demo/Data/Profiles/blank_Profile.json
        DESTINATION ${VELTO_TEMPLATE}/Profiles COMPONENT tool)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/lang/ DESTINATION ${VELTO_TEMPLATE}/lang COMPONENT tool)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/quests/ DESTINATION ${VELTO_TEMPLATE}/Templates
        COMPONENT tool)

# The demo: the stand-ins and the web service's files, to copy beside a data folder.
install(TARGETS ZarnikBrowser velto-service RUNTIME DESTINATION ${CMAKE_INSTALL_DATADIR}/velto-tool/demo
        COMPONENT demo)
install(TARGETS Do5DedizoVera Du5Vizav RUNTIME DESTINATION ${CMAKE_INSTALL_DATADIR}/velto-tool/demo/Data
        COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/lang/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velto-tool/demo/Service/Langs
        COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/quests/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velto-tool/demo/Service/quests
        COMPONENT demo)

set(CPACK_PACKAGE_NAME velto-tool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velto")
set(CPACK_PACKAGE_CONTACT "Velto <maintainers@velto.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control tool of an automated player for a browser space game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME velto-tool)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libqt6svg6 (>= 6.4), libqt6charts6 (>= 6.4), libqt6dbus6 (>= 6.4), qt6-qpa-plugins, libxcb1")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME velto-tool-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "velto-tool (= ${PROJECT_VERSION}), libqt6widgets6 (>= 6.4), libqt6network6 (>= 6.4)")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "Stand-ins of the engine, the bot browser, the proxy and the web service, for a dry run of the tool")
include(CPack)
