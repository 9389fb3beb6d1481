# Tests built on what only Linux has, with the reason each is skipped on
# Windows (see rozevuz_add_test). Where Windows has the same thing, a test of
# its own checks it there: test_windows_files (the writer, the reads, NUL,
# the places), test_windows_single_instance (the mutex, the pipe).
set(linux_only
  test_text_file "the POSIX writer own cases: FIFOs, another user's symbolic links, file modes"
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
  test_navegador_sem_modulo "the browser engine rule for root; Windows has no engine at all"
)
while(linux_only)
  list(POP_FRONT linux_only name reason)
  set(ROZEVUZ_WINDOWS_SKIP_${name} "${reason}")
endwhile()

# A module whose library the Windows toolchain could not build is absent there.
if(NOT TARGET rozevuz_keyring)
  set(ROZEVUZ_WINDOWS_SKIP_test_service_key "the keyring module is absent: the QtKeychain source is not in this toolchain")
endif()
