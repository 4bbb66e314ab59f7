# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install` puts
# under the prefix. The shared libraries' packages (Qt, FFmpeg, FluidSynth, SoundTouch,
# PortAudio, libcdio) come from dpkg-shlibdeps; the runtime packages scripts/setup installs
# that no linked library names are listed here.
set(CPACK_PACKAGE_NAME "kestra-player")
set(CPACK_PACKAGE_VENDOR "The Kestra Player developers")
set(CPACK_PACKAGE_CONTACT "The Kestra Player developers <kestra-player@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Music player and programming tool for folk-dance sessions")
set(CPACK_PACKAGE_DESCRIPTION
    "Keeps a database of dances, queues them with teaching stops and messages, plays each at\n\
its own tempo (pitch kept) and volume, and shows the dancers what plays on a second screen.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "kestra-player")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The General MIDI soundfont for MIDI dances; the extra Qt platform plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, qt6-qpa-plugins")
find_program(KESTRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KESTRA_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  # Without dpkg-shlibdeps the library packages are named by hand (Debian 12's).
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS
         ", libqt6core6, libqt6dbus6, libqt6gui6, libqt6widgets6, libavformat59, libavcodec59, libavutil57,"
         " libswresample4, libfluidsynth3, libsoundtouch1, libportaudio2, libcdio19,"
         " libcdio-cdda2, libcdio-paranoia2")
endif()
# The package ships the program, not the debugging data of a RelWithDebInfo build.
set(CPACK_STRIP_FILES ON)
include(CPack)
