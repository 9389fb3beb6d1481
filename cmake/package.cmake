# The Debian package, built by scripts/package with CPack. It installs under
# the configured prefix (scripts/package gives /usr), so the browser module's
# place relative to the executable, fixed at configure time, holds there.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rozevuz)
set(CPACK_PACKAGE_VENDOR Kalvora)
set(CPACK_PACKAGE_CONTACT "Kalvora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gerador de tópicos do fórum Kalvora")
set(CPACK_PACKAGE_DESCRIPTION
  "O membro preenche o formulário de um lançamento ou de uma notícia e o programa monta o post inteiro em BBCode, com as tabelas do fórum, pronto para copiar e colar.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.kalvora.com.br/forum")
# The libraries the binaries link come from dpkg-shlibdeps, which reads the
# modules too: FFmpeg's libraries (the frames module), libtorrent's (the torrent
# module), Hunspell's and Qt Network's become dependencies that way. What is loaded at run time, out of
# its sight, is named here: Qt's platform plugins (no window
# without them), MediaInfo (only the video fill-in needs it), the
# Brazilian Portuguese dictionary (only the spell check needs it) and
# FFmpeg's filters (only HDR screenshots need them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libmediainfo0v5, hunspell-pt-br, libavfilter8")
include(CPack)
