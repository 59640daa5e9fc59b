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
# The icon as PNG at the sizes desktops and old trays ask for, rendered from the
# SVG at build time.
add_executable(velto_render_icon ${PROJECT_SOURCE_DIR}/packaging/render_icon.cpp)
target_link_libraries(velto_render_icon PRIVATE Qt6::Gui)
velto_warnings(velto_render_icon)
set(VELTO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(velto_icon_pngs)
foreach(n ${VELTO_ICON_SIZES})
  list(APPEND velto_icon_pngs ${CMAKE_BINARY_DIR}/icons/${n}x${n}/apps/net.velto.VeltoTool.png)
endforeach()
add_custom_command(OUTPUT ${velto_icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:velto_render_icon>
          ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.svg ${CMAKE_BINARY_DIR}/icons ${VELTO_ICON_SIZES}
  DEPENDS velto_render_icon ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.svg
  COMMENT "Rendering the icon")
add_custom_target(package_icons ALL DEPENDS ${velto_icon_pngs})
foreach(n ${VELTO_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${n}x${n}/apps/net.velto.VeltoTool.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${n}x${n}/apps COMPONENT tool)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.velto.VeltoTool.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT tool)

# The manual page, from the --help text; the changelog and the copyright.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/velto-tool.1.gz
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/make_manpage.sh $<TARGET_FILE:velto-tool>
          ${CMAKE_BINARY_DIR}/velto-tool.1.gz ${PROJECT_VERSION}
  DEPENDS velto-tool ${PROJECT_SOURCE_DIR}/packaging/make_manpage.sh
  COMMENT "Writing the manual page")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/velto-tool.1.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/velto-tool.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
foreach(component tool demo)
  if(component STREQUAL tool)
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/velto-tool)
  else()
    set(doc ${CMAKE_INSTALL_DATADIR}/doc/velto-tool-demo)
  endif()
  install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
          DESTINATION ${doc} COMPONENT ${component})
endforeach()

# The first-start template of the data folder.
set(VELTO_TEMPLATE ${CMAKE_INSTALL_DATADIR}/velto-tool/Data)
install(FILES ${PROJECT_SOURCE_DIR}/resources/demo/Data/deployment.ini DESTINATION ${VELTO_TEMPLATE}
        COMPONENT tool)
install(FILES ${CMAKE_BINARY_DIR}/demo/Data/Profiles/blank_Profile.json
        DESTINATION ${VELTO_TEMPLATE}/Profiles COMPONENT tool)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/lang/ DESTINATION ${VELTO_TEMPLATE}/lang COMPONENT tool)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/quests/ DESTINATION ${VELTO_TEMPLATE}/Templates
        COMPONENT tool)

# The demo: the stand-ins and the web service's files, programs and all under
# lib (no programs in share), to copy beside a data folder.
install(TARGETS ZarnikBrowser velto-service RUNTIME DESTINATION lib/velto-tool/demo
        COMPONENT demo)
install(TARGETS Do5DedizoVera Du5Vizav RUNTIME DESTINATION lib/velto-tool/demo/Data
        COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/lang/ DESTINATION lib/velto-tool/demo/Service/Langs
        COMPONENT demo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/quests/ DESTINATION lib/velto-tool/demo/Service/quests
        COMPONENT demo)

set(CPACK_PACKAGE_NAME velto-tool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velto")
set(CPACK_PACKAGE_CONTACT "Velto <maintainers@velto.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL tool demo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs use are found by dpkg-shlibdeps; the platform
# plugins and the SVG icon engine are loaded at run time, so they are named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME velto-tool)
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
# Wanted on a Wayland desktop without X only.
# Qt's own texts (standard buttons, edit menus) in the user's language.
set(CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
# Each description's first line is its package's summary (CPack would put one
# shared summary in front of both otherwise).
set(CPACK_DEBIAN_TOOL_DESCRIPTION "Control tool of an automated player for a browser space game
Velto-tool starts and stops the engine that plays and the bot browser that
hosts the game client, talks to them over local links, tells the engine how
to play through bot profiles, draws what the bot does on a live minimap and
keeps run statistics and a session history. It speaks English, Spanish,
Turkish, French and German.")
set(CPACK_DEBIAN_DEMO_PACKAGE_NAME velto-tool-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "velto-tool (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEMO_DESCRIPTION "Demo companions of velto-tool, for a dry run without the game
Stand-ins of the engine, the bot browser, the proxy and the maker's web
service of velto-tool. They play a simulated map instead of the game, so the
tool, its profiles and its windows can be tried without the real companions.")
include(CPack)
