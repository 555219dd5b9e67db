# The application's resources: the icon (Qt resource and, on Windows, the
# MAINICON resource with the manifest) and, on Linux, the desktop entry, the
# AppStream metainfo, the policy file's MIME type and the hicolor icons that
# `cmake --install` puts in place.
#
#   include(resources/resources.cmake)
#   unitfund_add_resources(unitfund)
#
# In the program, :/icons/unitfund-<size>.png gives each of the six sizes.
# unitfund_add_windows_resources(target) adds the Windows resource script
# alone, for a build without the window that still compiles it.

function(unitfund_add_windows_resources target)
  set(dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  target_sources(${target} PRIVATE "${dir}/unitfund.rc")
  # The .rc names the icon and the manifest relative to its own folder.
  set_source_files_properties("${dir}/unitfund.rc" PROPERTIES
    INCLUDE_DIRECTORIES "${dir}"
    OBJECT_DEPENDS "${dir}/unitfund.ico;${dir}/unitfund.manifest")
endfunction()

function(unitfund_add_resources target)
  set(dir "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")

  qt_add_resources(rcc_sources "${dir}/unitfund.qrc")
  target_sources(${target} PRIVATE ${rcc_sources})

  if(WIN32)
    unitfund_add_windows_resources(${target})
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    if(MSVC)
      # The .rc carries the manifest; the linker must not add its own.
      target_link_options(${target} PRIVATE /MANIFEST:NO)
    endif()
  endif()

  if(UNIX AND NOT APPLE)
    include(GNUInstallDirs)
    install(FILES "${dir}/io.github.unitfund.desktop"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${dir}/io.github.unitfund.metainfo.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    # The policy file's type: shared-mime-info's trigger adds it to the database.
    install(FILES "${dir}/io.github.unitfund.mime.xml"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
            RENAME io.github.unitfund.xml)
    foreach(size IN ITEMS 256 128 64 48 32 16)
      install(FILES "${dir}/unitfund-${size}.png"
              DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
              RENAME unitfund.png)
    endforeach()
    install(FILES "${dir}/unitfund.svg"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
  endif()
endfunction()
