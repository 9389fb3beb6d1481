# Tests built on what only Linux has, with the reason each is skipped on
# Windows (see rozevuz_add_test). Where Windows has the same thing, a test of
# its own checks it there: test_windows_files (the writer, the reads, NUL,
# the places), test_windows_single_instance (the mutex, the pipe).
set(linux_only
  test_text_file "the POSIX writer own cases: FIFOs, symbolic links of another user, file modes"
  test_single_instance "the POSIX guard lock and request files"
  test_check_command "FIFOs and symbolic links given to the check command"
  test_compose_command "the POSIX output targets, device numbers (sys/sysmacros.h), FIFOs and /dev/stdout"
  test_form_recovery "files of another user (chown) and file modes in the recovery folder"
  test_form_recovery_window "files of another user (chown) in the recovery folder"
  test_publish "a symbolic link of another user (lchown) at tempcod.txt"
  test_spelling "a FIFO as the personal dictionary"
  test_link_check_command "a POSIX socket server that never answers, and /dev/zero"
  test_video_info "the C library per-thread locale (uselocale), which MediaInfo names follow on Linux"
  test_ini_file "resource limits (setrlimit) and files under /proc"
  test_private_home "the POSIX account database (pwd.h) and the XDG folders"
  test_navegador_sem_modulo "the browser engine rule for root (Windows has no engine at all)"
  test_release_files "FIFOs and symbolic links in a release folder"
  test_release_command "it compares the NFO reading with iconv, a Linux tool"
  test_release_video "it compares with the mediainfo command, a Linux program here"
)
while(linux_only)
  list(POP_FRONT linux_only name reason)
  set(ROZEVUZ_WINDOWS_SKIP_${name} "${reason}")
endwhile()

# Tests that do not pass under Wine yet, with what fails. The layout checks
# measure every caption against its control, and Wine draws with fonts of its
# own, wider than Windows' Arial and Tahoma: captions come out clipped.
set(not_yet_under_wine
  test_album_book_magazine_pages "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_filmes_page "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_jogos_page "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_programas_page "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_video_release_pages "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_tab_pages "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_main_window "the layout checks measure captions in the fonts Wine has (wider than Windows own)"
  test_codigos "the status bar check measures its text in the fonts Wine has"
  test_post_preview "the counter check measures its text in the fonts Wine has"
  test_forum_index "the forum tree keys its items differently under Wine (to be looked at)"
  test_config_location "a read-only folder is made with POSIX permissions, which Windows folders do not have"
  test_spell_check "it reads /proc/self/maps to see what start-up loaded"
  test_upload_window "the host order setting reads back two hosts under Wine (to be looked at)"
  test_frames_module "the test clips, encoded with the toolchain FFmpeg into a temporary folder, fail to open (to be looked at)"
  test_capturas_window "the test clips, encoded with the toolchain FFmpeg into a temporary folder, fail to open (to be looked at)"
  test_captures_menu "the test clips, encoded with the toolchain FFmpeg into a temporary folder, fail to open (to be looked at)"
  test_video_info_button "the fake MediaInfo libraries of the tests are not the ones loaded under Wine (to be looked at)"
  test_video_info_window "the fake MediaInfo libraries of the tests are not the ones loaded under Wine (to be looked at)"
  test_recovery_process "the sessions it kills and starts again do not come back under Wine (to be looked at)"
  test_release_window "it does not end under Wine (to be looked at)"
  test_screen_fit "the page size follows the tab bar, whose height follows the fonts Wine has"
  test_manual "it compares a local file address with the Linux form of the path (file:///work/...)"
  test_module_table "every row must be built, and the keyring and torrent modules are absent on Windows"
)
while(not_yet_under_wine)
  list(POP_FRONT not_yet_under_wine name reason)
  set(ROZEVUZ_WINDOWS_SKIP_${name} "${reason}")
endwhile()

# A module whose library the Windows toolchain could not build is absent there.
if(NOT TARGET rozevuz_keyring)
  set(ROZEVUZ_WINDOWS_SKIP_test_service_key "the keyring module is absent: the QtKeychain source is not in this toolchain")
endif()
